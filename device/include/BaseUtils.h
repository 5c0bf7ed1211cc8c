// Host stand-in for the platform's file utilities: existence of files and directories, and
// making directories, each on a full path.
#pragma once

class BaseUtils {
public:
    static BaseUtils* Instance();

    bool FileExists(char const* path) const;
    bool DirectoryExists(char const* path) const;
    // Makes the directory with any missing parents; true when it exists afterwards.
    bool CreateDirectory(char const* path) const;

private:
    BaseUtils() = default;
};
