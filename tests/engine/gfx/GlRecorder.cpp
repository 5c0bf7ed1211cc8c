// The --wrap side of the GL call recorder: each __wrap_ function logs and calls __real_.
#include "GlRecorder.h"

#include <GLES/gl.h>

#include <sstream>

namespace gltest {

// A function-local static is built on first use, so a wrapper called at any point finds it
// constructed.
std::vector<Call>& Calls() {
    static std::vector<Call> s_calls;
    return s_calls;
}

void ClearCalls() {
    Calls().clear();
}

// Returns copies in call order, so the recording can be cleared while the result is still in use.
std::vector<Call> CallsNamed(char const* name) {
    std::vector<Call> result;
    for (Call const& call : Calls()) {
        if (call.name == name) {
            result.push_back(call);
        }
    }
    return result;
}

std::string Describe(std::vector<Call> const& calls) {
    std::ostringstream text;
    for (Call const& call : calls) {
        text << call.name << "(";
        for (size_t i = 0; i < call.args.size(); ++i) {
            // std::hex is sticky, so std::dec restores decimal for anything written to the stream
            // later.
            text << (i == 0 ? "" : ", ") << "0x" << std::hex << call.args[i] << std::dec;
        }
        text << ")\n";
    }
    return text.str();
}

}  // namespace gltest

namespace {

void Record(char const* name, std::initializer_list<long long> args) {
    gltest::Calls().push_back(gltest::MakeCall(name, args));
}

}  // namespace

// One wrapper per entry point: the arguments are logged as integers, then passed on. The
// wrapped names are listed in this folder's CMakeLists.
#define GLTEST_LIST(...) __VA_ARGS__
// PARAMS and ARGS each come with their own parentheses. GLTEST_LIST ARGS drops them, so the names
// fill the braced list, and ARGS is reused as the call's argument list. Each definition takes C
// linkage from the declaration just before it, so the linker's --wrap finds the unmangled name.
#define GLTEST_WRAP(name, PARAMS, ARGS)    \
    extern "C" void __real_##name PARAMS;  \
    extern "C" void __wrap_##name PARAMS;  \
    void __wrap_##name PARAMS {            \
        Record(#name, {GLTEST_LIST ARGS}); \
        __real_##name ARGS;                \
    }

// glLoadIdentity's empty ARGS gives an empty list of logged arguments.
GLTEST_WRAP(glEnable, (GLenum a), (a))
GLTEST_WRAP(glDisable, (GLenum a), (a))
GLTEST_WRAP(glEnableClientState, (GLenum a), (a))
GLTEST_WRAP(glDisableClientState, (GLenum a), (a))
GLTEST_WRAP(glDepthMask, (GLboolean a), (a))
GLTEST_WRAP(glBlendFunc, (GLenum a, GLenum b), (a, b))
GLTEST_WRAP(glDepthFunc, (GLenum a), (a))
GLTEST_WRAP(glAlphaFuncx, (GLenum a, GLfixed b), (a, b))
GLTEST_WRAP(glStencilFunc, (GLenum a, GLint b, GLuint c), (a, b, c))
GLTEST_WRAP(glStencilMask, (GLuint a), (a))
GLTEST_WRAP(glStencilOp, (GLenum a, GLenum b, GLenum c), (a, b, c))
GLTEST_WRAP(glCullFace, (GLenum a), (a))
GLTEST_WRAP(glShadeModel, (GLenum a), (a))
GLTEST_WRAP(glTexEnvx, (GLenum a, GLenum b, GLfixed c), (a, b, c))
GLTEST_WRAP(glTexParameteri, (GLenum a, GLenum b, GLint c), (a, b, c))
GLTEST_WRAP(glColor4x, (GLfixed a, GLfixed b, GLfixed c, GLfixed d), (a, b, c, d))
GLTEST_WRAP(glClearColorx, (GLfixed a, GLfixed b, GLfixed c, GLfixed d), (a, b, c, d))
GLTEST_WRAP(glClear, (GLbitfield a), (a))
GLTEST_WRAP(glViewport, (GLint a, GLint b, GLsizei c, GLsizei d), (a, b, c, d))
GLTEST_WRAP(glBindTexture, (GLenum a, GLuint b), (a, b))
GLTEST_WRAP(glBindBuffer, (GLenum a, GLuint b), (a, b))
GLTEST_WRAP(glColorMask, (GLboolean a, GLboolean b, GLboolean c, GLboolean d), (a, b, c, d))
GLTEST_WRAP(glMatrixMode, (GLenum a), (a))
GLTEST_WRAP(glLoadIdentity, (), ())

extern "C" void __real_glLoadMatrixx(GLfixed const* m);
extern "C" void __wrap_glLoadMatrixx(GLfixed const* m);
void __wrap_glLoadMatrixx(GLfixed const* m) {
    // The argument is a pointer, so the 16 matrix entries are copied instead of logging the
    // address.
    gltest::Call call{"glLoadMatrixx", std::vector<long long>(m, m + 16)};
    gltest::Calls().push_back(call);
    __real_glLoadMatrixx(m);
}
