// A private title tree for one test, or for one fuzz process: <root>/title/,
// <root>/profiles/player1/ and <root>/local/pkg/, made with mkdtemp (under /dev/shm when it is
// there, so that fuzzing writes to memory) and set into the device stand-in as the title, profile
// and local-data directories, with player 1 and package "pkg" current. When it goes, the file
// layer is closed (startup::StopFiles), the stand-in's settings return to their defaults and the
// tree is removed with everything in it (unless it is to be kept): a ScratchDir of its own.
#pragma once

#include "support/Files.h"
#include "support/ScratchDir.h"

#include <string>

namespace support {

class ScratchTitle {
public:
    // tag names the directory, e.g. "io" gives gt_io_XXXXXX. Ends the process when no
    // directory can be made: nothing after it could run.
    explicit ScratchTitle(char const* tag);
    ~ScratchTitle();
    ScratchTitle(ScratchTitle const&) = delete;
    ScratchTitle& operator=(ScratchTitle const&) = delete;

    std::string const& Root() const { return m_dir.Root(); }
    // Leaves the tree on disk when the title goes, and names it on standard error: for a person
    // to look at what a failed test wrote.
    void Keep() { m_dir.Keep(); }
    // Paths in the title, the current player's profile and the package's local data.
    std::string Title(std::string const& name = "") const { return m_dir.Path("title/" + name); }
    std::string Profile(std::string const& name = "") const {
        return m_dir.Path("profiles/player1/" + name);
    }
    std::string Local(std::string const& name = "") const { return m_dir.Path("local/pkg/" + name); }

    // A file of the title directory, its folders made as needed; false when it cannot be written.
    bool WriteTitle(std::string const& name, Bytes const& bytes) const {
        return WriteFile(Title(name), bytes);
    }
    bool WriteTitle(std::string const& name, void const* data, std::size_t size) const {
        return WriteFile(Title(name), data, size);
    }

private:
    ScratchDir m_dir;
};

// The scratch title of a fuzz process, made by the first call (whose tag names it) with the debug
// echo off for the rest of the process, and removed at its exit.
ScratchTitle const& FuzzTitle(char const* tag);

}  // namespace support
