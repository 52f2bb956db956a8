#pragma once
// A guard for JSON from outside the app (files, scripts, the native library, the command line).
//
// The JSON library parses nesting of any depth, but writing, copying and comparing a value walk it
// recursively, so a text nested 100,000 levels deep would overflow the stack long after it was accepted.
// Every reader of outside JSON checks the nesting first and treats a text past the limit as bad input.

#include <string>
#include <string_view>

namespace engine {

// Far beyond any record, configuration or payload of this app, far inside any thread's stack.
inline constexpr int MAX_JSON_DEPTH = 256;

// True when no array or object in text is nested deeper than maxDepth. Brackets inside strings do not
// count; the text need not be valid JSON (the parser judges that afterwards).
bool JsonDepthWithin(std::string_view text, int maxDepth = MAX_JSON_DEPTH);

// The message for a text past the limit: "nested deeper than 256 levels".
std::string JsonTooDeepText();

}  // namespace engine
