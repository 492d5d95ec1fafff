// RTF read by the platform's rich-edit control.
#pragma once

#include <string>

namespace win {

// The plain paragraphs (separated by CR LF) of an RTF document, read by a
// hidden rich-edit control; empty when the control rejects the document.
std::string RtfPlainText(const std::string& rtf);

}  // namespace win
