// Tests switch the process to a locale with a decimal comma for the length of
// a scope, to show that what they read and write does not follow it.
#pragma once

#include <clocale>
#include <string>

class LocaleScope {
public:
    // Sets every category to name; ok() tells whether the locale exists
    // (scripts/deps.sh makes de_DE.UTF-8, fr_FR.UTF-8 and tr_TR.UTF-8).
    explicit LocaleScope(const char* name) : saved_(std::setlocale(LC_ALL, nullptr)) {
        ok_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~LocaleScope() { std::setlocale(LC_ALL, saved_.c_str()); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

    bool ok() const { return ok_; }

private:
    std::string saved_;
    bool ok_ = false;
};

// The locales with a decimal comma the tests run under.
inline constexpr const char* kCommaLocales[] = {"de_DE.UTF-8", "fr_FR.UTF-8"};
