// Failure types that leave a timer step and are shown to the user.
#pragma once

#include <stdexcept>
#include <string>

// A failing system call of the serial port: fixed text, then " (Error: N)"
// with the system's error code N.
class EComPort : public std::runtime_error {
public:
    EComPort(const std::string& text, int winCode, int errorCode)
        : std::runtime_error(text + " (Error: " + std::to_string(errorCode) + ")"),
          Code(winCode), ErrorCode(errorCode) {}

    int Code;       // which operation failed: 2 write, 3 read, 10 queue query
    int ErrorCode;  // the system's error number
};

// Codes and texts of the port failures the steps can meet.
namespace ComPortFailure {
inline constexpr int WriteCode = 2;
inline constexpr int ReadCode = 3;
inline constexpr int QueueCode = 10;
inline constexpr const char* WriteText = "WriteFile function failed";
inline constexpr const char* ReadText = "ReadFile function failed";
inline constexpr const char* QueueText = "ClearCommError function failed";
}  // namespace ComPortFailure

// A checked conversion of a component to a class it is not.
class EInvalidCast : public std::runtime_error {
public:
    EInvalidCast() : std::runtime_error("Invalid class typecast") {}
};
