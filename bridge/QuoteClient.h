// The quote client library the quote wrapper loads by name ("FerroQuotes",
// libFerroQuotes.so beside the program or on the library path): plain C
// functions looked up by these names. Texts are UTF-8; texts and arrays the
// client returns stay valid until its next call. A status of 0 is success;
// otherwise FerroQuoteError tells why.
#pragma once

extern "C" {
using FerroQuoteOpenFunction = void* (*)();
using FerroQuoteCloseFunction = void (*)(void* client);
using FerroQuotePriceFunction = int (*)(void* client, const char* symbol, double* price);
using FerroQuoteTextFunction = int (*)(void* client, const char* symbol, const char** text);
using FerroQuoteValuesFunction = int (*)(void* client, const char* symbol, const char* fields,
                                         const char* const** values, int* count);
using FerroQuoteErrorFunction = const char* (*)(void* client);
}

inline constexpr char16_t kQuoteClientLibrary[] = u"FerroQuotes.dll";
