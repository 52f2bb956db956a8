#pragma once
// A one-line text entry: the entered text, the placeholder shown while it is empty, and the kind of
// content it takes (a password is shown masked).

#include <cstddef>
#include <string>

#include "engine/ui/Selectable.h"

namespace engine {

enum class InputContentType { Standard, EmailAddress, Password };

class InputField : public Selectable {
 public:
  std::string placeholder;
  InputContentType contentType = InputContentType::Standard;
  // 0 means no limit.
  std::size_t characterLimit = 0;

  const std::string& Text() const { return _text; }
  // Cuts the text to the character limit (counted in code points, so a letter is never split).
  void SetText(std::string text);
  // What is drawn: the placeholder while empty, one mask character per code point for a password.
  std::string DisplayText() const;

 private:
  std::string _text;
};

}  // namespace engine
