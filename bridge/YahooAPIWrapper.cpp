// The quote wrapper over the client library loaded by name.
#include <cstring>

#include "BridgeLines.h"
#include "Numbridge.h"
#include "QuoteClient.h"
#include "sys/library.h"

struct YahooAPIWrapperPrivate {
    os::DynamicLibrary library;
    void* client = nullptr;
    FerroQuoteCloseFunction close = nullptr;
    FerroQuotePriceFunction bid = nullptr;
    FerroQuotePriceFunction ask = nullptr;
    FerroQuoteTextFunction capitalization = nullptr;
    FerroQuoteValuesFunction values = nullptr;
    FerroQuoteErrorFunction error = nullptr;

    YahooAPIWrapperPrivate() : library(kQuoteClientLibrary) {
        const auto open = library.Bind<FerroQuoteOpenFunction>("FerroQuoteOpen");
        close = library.Bind<FerroQuoteCloseFunction>("FerroQuoteClose");
        bid = library.Bind<FerroQuotePriceFunction>("FerroQuoteBid");
        ask = library.Bind<FerroQuotePriceFunction>("FerroQuoteAsk");
        capitalization = library.Bind<FerroQuoteTextFunction>("FerroQuoteCapitalization");
        values = library.Bind<FerroQuoteValuesFunction>("FerroQuoteValues");
        error = library.Bind<FerroQuoteErrorFunction>("FerroQuoteError");
        if (!open || !close || !bid || !ask || !capitalization || !values || !error || !(client = open()))
            throw NumbridgeError("quote client not available");
    }
    ~YahooAPIWrapperPrivate() { close(client); }
    YahooAPIWrapperPrivate(const YahooAPIWrapperPrivate&) = delete;
    YahooAPIWrapperPrivate& operator=(const YahooAPIWrapperPrivate&) = delete;

    void Check(int status, const char* what) {
        if (status == 0) return;
        const char* why = error(client);
        throw NumbridgeError(std::string("the quote client failed to give the ") + what +
                             (why && *why ? ": " + numbridge::AnsiFromUtf8(why) : std::string()));
    }
    double Price(FerroQuotePriceFunction price, const char* symbol, const char* what) {
        double value = 0.0;
        Check(price(client, numbridge::Utf8FromAnsi(symbol).c_str(), &value), what);
        return value;
    }
};

YahooAPIWrapper::YahooAPIWrapper() : _private(new YahooAPIWrapperPrivate) {}
YahooAPIWrapper::~YahooAPIWrapper() { delete _private; }
YahooAPIWrapper& YahooAPIWrapper::operator=(const YahooAPIWrapper&) { return *this; }

double YahooAPIWrapper::GetBid(const char* symbol) { return _private->Price(_private->bid, symbol, "bid"); }
double YahooAPIWrapper::GetAsk(const char* symbol) { return _private->Price(_private->ask, symbol, "ask"); }

const char* YahooAPIWrapper::GetCapitalization(const char* symbol) {
    const char* text = nullptr;
    _private->Check(_private->capitalization(_private->client, numbridge::Utf8FromAnsi(symbol).c_str(), &text),
                    "capitalization");
    return text ? numbridge::NewLine(text) : nullptr;
}

const char** YahooAPIWrapper::GetValues(const char* symbol, const char* fields) {
    const std::string symbolText = numbridge::Utf8FromAnsi(symbol);
    const std::string fieldsText = numbridge::Utf8FromAnsi(fields);
    const char* const* values = nullptr;
    int count = 0;
    _private->Check(_private->values(_private->client, symbolText.c_str(), fieldsText.c_str(), &values, &count),
                    "values");
    if (count < 0 || (count > 0 && !values)) throw NumbridgeError("the quote client gave no values");
    std::vector<std::string> lines(static_cast<std::size_t>(count));
    std::vector<bool> present(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        present[i] = values[i] != nullptr;
        if (values[i]) lines[i] = values[i];
    }
    return numbridge::NewLineArray(lines, &present);
}
