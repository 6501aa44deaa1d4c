// The language a person reads Zelko's own messages in: Japanese or English.
#pragma once

namespace zelko {

enum class Language { kEnglish, kJapanese };

// Japanese when the user's locale is: on POSIX the first of LC_ALL, LC_MESSAGES and LANG that
// is set and not empty starts with "ja"; on Windows the user's UI language is Japanese.
// English otherwise.
Language UserLanguage();

// The POSIX rule over given values (nullptr for a variable that is not set).
Language LanguageFromLocale(const char* lc_all, const char* lc_messages, const char* lang);

}  // namespace zelko
