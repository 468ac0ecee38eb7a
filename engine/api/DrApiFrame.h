// The frame of every exported function: the body runs inside ApiCall, which
// catches every exception and returns the function's failure result, so no
// exception leaves the library.
#pragma once

#include <exception>
#include <type_traits>

template <class Result, class Body>
Result ApiCall(Result failure, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

template <class Body>
void ApiCallVoid(Body&& body) noexcept {
    try {
        body();
    } catch (...) {
    }
}
