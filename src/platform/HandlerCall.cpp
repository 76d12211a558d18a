/*
 * Calls a handler and reports any exception, including ones not derived from std::exception,
 * through ShowException, so nothing escapes the noexcept call.
 */
#include "platform/HandlerCall.h"

#include "platform/Application.h"

#include <exception>
#include <stdexcept>

void CallHandler(const std::function<void()>& handler) noexcept {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowException(error);
    } catch (...) {
        ShowException(std::runtime_error("Unknown error"));
    }
}
