/*
 * Stores the field's text cut to its character limit and derives what is shown, counting UTF-8
 * code points rather than bytes.
 */
#include "engine/ui/InputField.h"

namespace engine {
namespace {

// UTF-8 bytes after a character's first have the form 10xxxxxx.
bool IsContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u; }

std::size_t CountCodePoints(const std::string& text) {
  std::size_t count = 0;
  for (char byte : text) {
    if (!IsContinuationByte(byte)) ++count;
  }
  return count;
}

}  // namespace

void InputField::SetText(std::string text) {
  if (characterLimit > 0) {
    std::size_t codePoints = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (IsContinuationByte(text[i])) continue;
      // Cuts just before the first character over the limit, so none is split: "aéb" with limit 2
      // is cut at byte 3, leaving "aé".
      if (codePoints == characterLimit) {
        text.resize(i);
        break;
      }
      ++codePoints;
    }
  }
  _text = std::move(text);
}

std::string InputField::DisplayText() const {
  if (_text.empty()) return placeholder;
  if (contentType == InputContentType::Password) return std::string(CountCodePoints(_text), '*');
  return _text;
}

}  // namespace engine
