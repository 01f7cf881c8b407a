// The least a C++ program costs to start and end, measured beside the reader's headless start.
int main() { return 0; }
