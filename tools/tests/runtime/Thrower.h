#pragma once

#include <stdexcept>
#include <string>

#ifdef THROWER_BUILD
#define THROWER_API __declspec(dllexport)
#else
#define THROWER_API __declspec(dllimport)
#endif

// An exception type defined in one DLL and caught in others.
class THROWER_API ThrowerError : public std::runtime_error {
  public:
    explicit ThrowerError(const std::string& what, int code) : std::runtime_error(what), m_code(code) {}
    int Code() const { return m_code; }

  private:
    int m_code;
};

THROWER_API void ThrowFromDll(int code);
// Memory allocated in this DLL and freed by the caller.
THROWER_API std::string* MakeStringInDll(const char* text);
