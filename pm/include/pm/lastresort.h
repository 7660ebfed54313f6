// The last resort for an exception that a window procedure lets out while the window
// layer runs it for the window system: for input, painting, timers, notifications and
// messages dispatched from a queue (WinDispatchMsg). Such an exception cannot travel on
// through the toolkit's event dispatch; the layer catches it there, hands it to this
// handler, and the program runs on with its next message.
//
// The default handler writes the exception's message to standard error. A program sets
// its own to tell the user (for instance in a message box); it runs where the exception
// was caught, so it may use the window layer. An exception the handler lets out goes to
// standard error.
#pragma once
#include <exception>
#include <functional>
#include <string>

using PmExceptionHandler = std::function<void(std::exception_ptr)>;

// Sets the handler and returns the one it replaces; an empty handler restores the default.
PmExceptionHandler PmSetExceptionHandler(PmExceptionHandler handler);

// What the default handler writes for an exception: its message where it has one.
std::string PmExceptionText(std::exception_ptr error);
