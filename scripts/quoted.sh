# Sourced by the wrappers: vxl_quoted TEXT prints TEXT as every program of the tree shows an
# outside string in a message (formats::quoted in src/formats/quoted.h): in double quotes, `"` and
# `\` escaped, tab, line feed and carriage return as \t \n \r, BEL, backspace, form feed, vertical
# tab and escape as \a \b \f \v \e, other control bytes, DEL and bytes that are not valid UTF-8 as
# \xHH, valid UTF-8 as it is but for the C1 controls and the characters that reorder or hide text,
# as \u{HHHH}; past 200 bytes cut, with `... (N bytes)` after it.

# The byte values of $1, one a line.
vxl_bytes() {
  LC_ALL=C od -An -v -tu1 <<<"$1" | tr -s ' ' '\n' | sed '/^$/d' | sed '$d'
}

vxl_quoted() {
  local -a bytes
  mapfile -t bytes < <(vxl_bytes "$1")
  local most=200 total=${#bytes[@]} at=0 out='"' b length code i next low high
  while ((at < total)); do
    b=${bytes[at]}
    length=1
    if ((b < 128)); then
      ((at + 1 > most)) && break
      case $b in
        34) out+='\"' ;;
        92) out+='\\' ;;
        9) out+='\t' ;;
        10) out+='\n' ;;
        13) out+='\r' ;;
        7) out+='\a' ;;
        8) out+='\b' ;;
        12) out+='\f' ;;
        11) out+='\v' ;;
        27) out+='\e' ;;
        *)
          if ((b < 32 || b == 127)); then
            out+=$(printf '\\x%02X' "$b")
          else
            out+=$(printf "\\x$(printf '%02x' "$b")")
          fi
          ;;
      esac
      ((at += 1))
      continue
    fi
    # A character of UTF-8 of two to four bytes, its code point in `code`; `length` 0 when invalid.
    low=128 high=191 length=0
    if ((b >= 0xC2 && b <= 0xDF)); then
      length=2 code=$((b & 0x1F))
    elif ((b >= 0xE0 && b <= 0xEF)); then
      length=3 code=$((b & 0x0F))
      ((b == 0xE0)) && low=0xA0
      ((b == 0xED)) && high=0x9F
    elif ((b >= 0xF0 && b <= 0xF4)); then
      length=4 code=$((b & 0x07))
      ((b == 0xF0)) && low=0x90
      ((b == 0xF4)) && high=0x8F
    fi
    ((at + length > total)) && length=0
    for ((i = 1; i < length; i++)); do
      next=${bytes[at + i]}
      if ((i == 1 ? (next < low || next > high) : (next < 0x80 || next > 0xBF))); then
        length=0
        break
      fi
      code=$((code << 6 | (next & 0x3F)))
    done
    if ((length == 0)); then
      ((at + 1 > most)) && break
      out+=$(printf '\\x%02X' "$b")
      ((at += 1))
      continue
    fi
    ((at + length > most)) && break
    if ((code <= 0x9F || code == 0xAD || (code >= 0x200B && code <= 0x200F) || (code >= 0x2028 && code <= 0x202E) ||
      (code >= 0x2060 && code <= 0x2069) || code == 0xFEFF)); then
      out+=$(printf '\\u{%04X}' "$code")
    else
      for ((i = 0; i < length; i++)); do out+=$(printf "\\x$(printf '%02x' "${bytes[at + i]}")"); done
    fi
    ((at += length))
  done
  out+='"'
  ((at < total)) && out+="... ($total bytes)"
  printf '%s' "$out"
}
