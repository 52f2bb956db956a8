#pragma once
// Numbers too big for a double in JSON from outside the app.
//
// The JSON library refuses a whole document for one number beyond a double's range ("1e400"), so a reader
// that keeps what it can of a damaged file would lose every good value beside it. Such numbers are
// turned into null first: the reader then meets one bad value where the number stood.

#include <string>
#include <string_view>

namespace engine {

// text with each number whose magnitude a double cannot hold replaced by `null`; numbers inside strings
// are left alone, and so is anything that is not a number (the parser judges that afterwards). Numbers
// too small for a double are not touched: they read as zero.
std::string JsonWithOverflowingNumbersAsNull(std::string_view text);

}  // namespace engine
