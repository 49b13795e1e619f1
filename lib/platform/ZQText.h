#pragma once
// The one text type of the system: UTF-16 code units, as every count and
// position in the model is measured. Absent text is an empty optional and is
// always distinct from the empty text.

#include <optional>
#include <string>
#include <string_view>

using ZQText = std::u16string;
using ZQTextView = std::u16string_view;
using ZQOptText = std::optional<ZQText>;
using ZQOptTextView = std::optional<ZQTextView>;

// An owned copy; absent stays absent.
inline ZQOptText ownedText(ZQOptTextView text) { return text ? ZQOptText(ZQText(*text)) : std::nullopt; }

// UTF-8 <-> UTF-16. Ill-formed input becomes U+FFFD rather than failing.
std::string toUtf8(ZQTextView text);
ZQText fromUtf8(std::string_view utf8);

// The text form a log message shows for a value that may be absent: absent
// prints as "(null)", as the original platform's formatting printed it.
std::string logText(ZQOptTextView text);
