// The POD reader's file source: the whole file's bytes in memory. The kit declares it; the
// program defines it (engine/gfx/3D/PVRTResourceFile.cpp reads through the engine's file layer).
#pragma once

class CPVRTResourceFile {
public:
    // Reads the whole file: by the game's file lookup when relative, else as a full path.
    // Without the file, or when not every byte arrives, it stays closed with size 0.
    CPVRTResourceFile(char const* path, bool relative);
    virtual ~CPVRTResourceFile();
    CPVRTResourceFile(CPVRTResourceFile const&) = delete;
    CPVRTResourceFile& operator=(CPVRTResourceFile const&) = delete;

    bool IsOpen() const { return m_bOpen; }
    bool IsMemoryFile() const { return m_bMemoryFile; }
    unsigned Size() const { return m_uiSize; }
    void const* DataPtr() const { return m_pData; }
    char const* StringPtr() const { return m_pData; }
    void Close();

    // Kept for the kit's interface; opening files does not use it.
    static char const* GetReadPath();
    static void SetReadPath(char const* path);

private:
    bool m_bOpen;
    bool m_bMemoryFile;
    unsigned m_uiSize;
    char* m_pData;
};
