// Records the GL calls of the state cache for the tests. The test executable is linked with
// --wrap for each entry point listed in CMakeLists.txt, so the production code calls GL as usual
// while every call is logged here and forwarded to the real library (a no-op with no context).
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace gltest {

struct Call {
    std::string name;
    // The integer arguments in order; glLoadMatrixx logs its 16 raw elements.
    std::vector<long long> args;

    bool operator==(Call const& other) const { return name == other.name && args == other.args; }
};

std::vector<Call>& Calls();
void ClearCalls();
// The calls with this name, in order.
std::vector<Call> CallsNamed(char const* name);
std::string Describe(std::vector<Call> const& calls);

inline Call MakeCall(char const* name, std::initializer_list<long long> args) {
    return Call{name, std::vector<long long>(args)};
}

}  // namespace gltest
