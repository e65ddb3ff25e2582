// How texts, characters and raw script bytes are printed: UTF-8 out, with
// every unit that would not show (controls, lone surrogates) escaped the way
// a script writes it, so that printed text can be pasted back into a script.
#pragma once

#include <string>
#include <string_view>

// The text in double quotes.
std::string QuoteText(std::u16string_view text);
// One code unit in single quotes.
std::string QuoteUnit(char16_t unit);
// Script bytes for echoing and for messages: well-formed UTF-8 and tabs as
// they are; other control bytes and ill-formed bytes as \xHH.
std::string CleanBytes(std::string_view bytes);
