// A scratch directory for one test: gt_<tag>_XXXXXX made with mkdtemp (under /dev/shm when it is
// there, so that what a test writes stays in memory, else under /tmp), removed with everything in
// it when it goes (unless it is to be kept). It needs the C library alone, so that the tests of
// every layer, the device stand-in's too, can link it (test_scratch).
#pragma once

#include <string>

namespace support {

class ScratchDir {
public:
    // Ends the process when no directory can be made: nothing after it could run.
    explicit ScratchDir(char const* tag);
    ~ScratchDir();
    ScratchDir(ScratchDir const&) = delete;
    ScratchDir& operator=(ScratchDir const&) = delete;

    // The directory, without a trailing '/'.
    std::string const& Root() const { return m_sRoot; }
    // A path in the directory.
    std::string Path(std::string const& name) const { return m_sRoot + "/" + name; }
    // Leaves the directory on disk when it goes, and names it on standard error: for a person to
    // look at what a failed test wrote.
    void Keep() { m_bKeep = true; }

private:
    std::string m_sRoot;
    bool m_bKeep = false;
};

}  // namespace support
