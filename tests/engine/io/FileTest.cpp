// io::File: memory files, disk files, path building, the lookup order across profile, preload
// stream, archive and title directory, existence tests and the file list.
#include "HostSettings.h"
#include "IoTestSupport.h"
#include "io/IO_KeptFile.h"
#include "support/SaveText.h"

#include <cstring>

namespace {

using io::File;
using iotest::Bytes;
using iotest::ReadAndClose;
using iotest::ToBytes;
using support::ReadFile;

class FileTest : public iotest::IoTest {};

std::string ReadText(File* file) {
    Bytes const bytes = ReadAndClose(file);
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(FileTest, MemoryFileReadsWritesAndSeeks) {
    File* const file = File::OpenInMemory(File::kWriteBinary, 2);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Write("abc", 3), 3);
    EXPECT_EQ(file->Seek(0, File::kSeekStart), 0);
    char buffer[10] = {};
    EXPECT_EQ(file->Read(buffer, 10, 10), 3);
    EXPECT_EQ(std::string(buffer, 3), "abc");
    EXPECT_EQ(file->Read(buffer, 10, 10), 0);

    // The end origin counts back from the end.
    file->Seek(1, File::kSeekEnd);
    EXPECT_EQ(file->Read(buffer, 10, 10), 1);
    EXPECT_EQ(buffer[0], 'c');

    // Overwrite the middle and append the rest in one write.
    file->Seek(1, File::kSeekStart);
    EXPECT_EQ(file->Write("XYZW", 4), 4);
    EXPECT_EQ(file->GetCurrentOffset(), 5);
    EXPECT_EQ(file->GetSize(), 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(file->GetMemFileBufferPtr()), 5), "aXYZW");

    // Reads are bounded by the smaller of buffer size and count, and by the end.
    file->Seek(-1, File::kSeekCurrent);
    EXPECT_EQ(file->Read(buffer, 1, 10), 1);
    EXPECT_EQ(buffer[0], 'W');
    file->Seek(-3, File::kSeekStart);
    EXPECT_EQ(file->Read(buffer, 10, 10), 0);

    int got = -1;
    char* const whole = file->ReadWholeFile(&got);
    EXPECT_EQ(got, 5);
    EXPECT_STREQ(whole, "aXYZW");
    delete[] whole;
    EXPECT_TRUE(File::Close(file));
}

TEST_F(FileTest, DiskGetSizeKeepsThePositionAndEmptyFilesReadAsOneZero) {
    ASSERT_TRUE(support::WriteFile(Title("ten.bin"), ToBytes("0123456789")));
    ASSERT_TRUE(support::WriteFile(Title("empty.txt"), Bytes{}));
    File* const file = File::Open("ten.bin", File::kReadBinary, false);
    ASSERT_NE(file, nullptr);
    char buffer[4];
    file->Read(buffer, 4, 4);
    EXPECT_EQ(file->GetSize(), 10);
    EXPECT_EQ(file->GetCurrentOffset(), 4);
    char* const whole = file->ReadWholeFile();
    EXPECT_STREQ(whole, "0123456789");
    delete[] whole;
    File::Close(file);

    File* const empty = File::Open("empty.txt", File::kRead, false);
    ASSERT_NE(empty, nullptr);
    int got = -1;
    char* const zero = empty->ReadWholeFile(&got);
    EXPECT_EQ(got, 0);
    EXPECT_EQ(zero[0], '\0');
    delete[] zero;
    File::Close(empty);
}

TEST_F(FileTest, GetFullNameBuildsPathsAndHonoursSize) {
    File::SetFilenamePrefix("pre/");
    struct Case {
        int m_iPlayer;
        bool m_bProfile;
        bool m_bRelative;
        bool m_bUsingFullPath;
        std::string m_sExpected;
    };
    Case const cases[] = {
        {1, false, true, false, "pre/a.xml"},
        {1, true, true, false, "pre/a.xml"},
        {1, false, false, true, "pre/a.xml"},
        {1, false, false, false, Title("pre/a.xml")},
        {1, true, false, false, Profile("pre/a.xml")},
        {7, true, false, false, m_title.Root() + "/profiles/player7/pre/a.xml"},
        {3, true, false, false, Local("pre/a.xml")},  // the guest saves in local data
    };
    for (Case const& c : cases) {
        HostSetPlayerID(c.m_iPlayer);
        File::s_bUsingFullPath = c.m_bUsingFullPath;
        char out[File::MAX_FILENAME_LENGTH];
        EXPECT_TRUE(File::GetFullName("a.xml", out, sizeof(out), c.m_bProfile, c.m_bRelative));
        EXPECT_EQ(out, c.m_sExpected);
    }
    File::s_bUsingFullPath = false;

    // Nothing is written past size; a cut path is reported, so no opener uses it.
    struct Limit {
        int m_iSize;
        bool m_bFits;
        std::string m_sExpected;
    };
    Limit const limits[] = {
        {1, false, ""}, {4, false, "pre"}, {9, false, "pre/a.xm"}, {10, true, "pre/a.xml"}};
    for (Limit const& limit : limits) {
        char out[32];
        std::memset(out, '#', sizeof(out));
        EXPECT_EQ(File::GetFullName("a.xml", out, limit.m_iSize, false, true), limit.m_bFits);
        EXPECT_EQ(std::string(out), limit.m_sExpected);
        for (int i = limit.m_iSize; i < static_cast<int>(sizeof(out)); ++i) {
            ASSERT_EQ(out[i], '#') << "byte " << i << " written with size " << limit.m_iSize;
        }
    }
    char untouched = '#';
    EXPECT_FALSE(File::GetFullName("a.xml", &untouched, 0, false, true));
    EXPECT_EQ(untouched, '#');

    File::SetFilenamePrefix("");
    std::string const longName(File::MAX_FILENAME_LENGTH, 'n');
    EXPECT_EQ(File::OpenFromDisk(longName.c_str(), File::kReadBinary, false), nullptr);
}

TEST_F(FileTest, PrefixIsCutAt63Characters) {
    std::string const prefix(80, 'p');
    File::SetFilenamePrefix(prefix.c_str());
    EXPECT_EQ(std::string(File::szFilenamePrefix), prefix.substr(0, 63));
}

TEST_F(FileTest, LookupOrderIsProfileThenStreamThenArchiveThenTitle) {
    ASSERT_TRUE(support::WriteFile(Profile("shared.txt"), ToBytes("profile")));
    ASSERT_TRUE(support::WriteFile(Title("shared.txt"), ToBytes("title")));
    ASSERT_TRUE(support::WriteFile(Title("loose.txt"), ToBytes("loose")));
    // Loaded before the archive: while one is loaded, Exists looks for streams in it only.
    ASSERT_TRUE(support::WriteFile(
        Title("zzz/level.mtp"), arc::BuildPreloadStream({{'f', "SHARED.TXT", ToBytes("stream")}})));
    ASSERT_TRUE(io::Archiver::LoadMtp("level"));
    LoadArchive({{"shared.txt", ToBytes("archive")}, {"inner.txt", ToBytes("only archive")}});

    EXPECT_EQ(ReadText(File::Open("shared.txt", File::kReadBinary, true)), "profile");
    File* const streamed = File::Open("shared.txt", File::kReadBinary, false);
    ASSERT_NE(streamed, nullptr);
    EXPECT_TRUE(streamed->IsStreamEntry());
    EXPECT_EQ(ReadText(streamed), "stream");
    EXPECT_EQ(io::Archiver::s_lMtp, nullptr);

    File* const archived = File::Open("shared.txt", File::kReadBinary, false);
    ASSERT_NE(archived, nullptr);
    EXPECT_TRUE(archived->IsArchiveEntry());
    EXPECT_EQ(ReadText(archived), "archive");
    // Text mode never reads the archive: the title directory's file, or nothing.
    EXPECT_EQ(ReadText(File::Open("shared.txt", File::kRead, false)), "title");
    EXPECT_EQ(File::Open("inner.txt", File::kRead, false), nullptr);
    EXPECT_EQ(ReadText(File::Open("loose.txt", File::kReadBinary, false)), "loose");
    EXPECT_EQ(File::Open("missing.txt", File::kReadBinary, false), nullptr);
    EXPECT_EQ(File::Open("inner.txt", File::kReadBinary, true), nullptr);
}

TEST_F(FileTest, ExistsAnswersForDataFilesWhileAnArchiveIsLoaded) {
    ASSERT_TRUE(support::WriteFile(Title("audio.ogg"), ToBytes("loose audio")));
    ASSERT_TRUE(support::WriteFile(Profile("save.xml"), ToBytes("<a/>")));
    LoadArchive({{"xml/design.xml", ToBytes("<d/>")}});

    EXPECT_TRUE(File::Exists("xml/design.xml", false));
    EXPECT_TRUE(File::Exists("XML\\Design.xml", false));
    EXPECT_TRUE(File::Exists("xml/design.xml", true));  // the archive answers for profiles too
    EXPECT_FALSE(File::Exists("audio.ogg", false));
    EXPECT_TRUE(File::ExistsOnDisk("audio.ogg", false, false));
    EXPECT_TRUE(File::ExistsOnDisk(Title("audio.ogg").c_str(), false, true));
    EXPECT_TRUE(File::Exists("save.xml", true));
    EXPECT_FALSE(File::Exists("save.xml", false));
    EXPECT_NE(support::Captured().find("File::ExistsOnDisk() : Full Path = " + Title("audio.ogg")),
              std::string::npos);

    // Without an open archive the title directory answers again.
    io::Archiver::CloseArchive();
    EXPECT_TRUE(File::Exists("audio.ogg", false));
    EXPECT_FALSE(File::Exists("xml/design.xml", false));
}

TEST_F(FileTest, ProfileWritesGoToThePlayerOrTheGuestDirectory) {
    struct Case {
        int m_iPlayer;
        std::string m_sPath;
    };
    Case const cases[] = {{1, Profile("game.save")}, {3, Local("game.save")}};
    for (Case const& c : cases) {
        HostSetPlayerID(c.m_iPlayer);
        File* const file = File::Open("game.save", File::kWriteBinary, true);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->Write("saved", 5), 5);
        EXPECT_TRUE(File::Close(file));
        EXPECT_EQ(ReadFile(c.m_sPath), ToBytes("saved"));
        EXPECT_TRUE(File::ExistsOnDisk("game.save", true, false));
        File::Delete("game.save", true);
        EXPECT_FALSE(File::ExistsOnDisk("game.save", true, false));
    }
}

TEST_F(FileTest, CloseReportsAWriteThatCouldNotBeCommitted) {
    ASSERT_TRUE(support::WriteFile(Profile("slot.save"), ToBytes("old")));
    File* const file = File::Open("slot.save", File::kWriteBinary, true);
    ASSERT_NE(file, nullptr);
    file->Write("new", 3);
    // The target turns into a non-empty directory: the rename over it must fail.
    ASSERT_EQ(std::remove(Profile("slot.save").c_str()), 0);
    ASSERT_EQ(mkdir(Profile("slot.save").c_str(), 0755), 0);
    ASSERT_TRUE(support::WriteFile(Profile("slot.save/keep"), ToBytes("k")));
    EXPECT_FALSE(File::Close(file));
    EXPECT_EQ(ReadFile(Profile("slot.save/keep")), ToBytes("k"));
}

// A text as a kept file holds it: the text, then its seal.
Bytes Sealed(std::string const& text) {
    return ToBytes(support::Sealed(text));
}

// A kept file's copy holds the same sealed text; the file is written first, so a write that
// stops after it (here: the copy's place cannot be written) leaves the newest text in the file,
// and the copy's path is named; a file that cannot be written is reported; deleting takes both.
TEST_F(FileTest, AKeptFileIsWrittenWithItsCopy) {
    HostSetPlayerID(1);
    EXPECT_TRUE(io::KeptFile::Write("slot.save", "first", 5));
    EXPECT_EQ(ReadFile(Profile("slot.save")), Sealed("first"));
    EXPECT_EQ(ReadFile(Profile("slot.save.bak")), Sealed("first"));

    // The copy's place is taken by a non-empty directory.
    ASSERT_EQ(std::remove(Profile("slot.save.bak").c_str()), 0);
    ASSERT_EQ(mkdir(Profile("slot.save.bak").c_str(), 0755), 0);
    ASSERT_TRUE(support::WriteFile(Profile("slot.save.bak/keep"), ToBytes("k")));
    support::ClearCaptured();
    EXPECT_TRUE(io::KeptFile::Write("slot.save", "second", 6));
    EXPECT_EQ(ReadFile(Profile("slot.save")), Sealed("second"));
    EXPECT_NE(support::Captured().find("the copy of slot.save could not be written to " +
                                       Profile("slot.save.bak")),
              std::string::npos)
        << support::Captured();
    ASSERT_EQ(std::remove(Profile("slot.save.bak/keep").c_str()), 0);
    ASSERT_EQ(rmdir(Profile("slot.save.bak").c_str()), 0);

    // Now the file's own place: the file is not written, and that is reported with its path;
    // the copy keeps the text it held, so no copy stands newer than its file.
    ASSERT_TRUE(io::KeptFile::Write("slot.save", "third", 5));
    ASSERT_EQ(std::remove(Profile("slot.save").c_str()), 0);
    ASSERT_EQ(mkdir(Profile("slot.save").c_str(), 0755), 0);
    ASSERT_TRUE(support::WriteFile(Profile("slot.save/keep"), ToBytes("k")));
    support::ClearCaptured();
    EXPECT_FALSE(io::KeptFile::Write("slot.save", "fifth", 5));
    EXPECT_EQ(ReadFile(Profile("slot.save.bak")), Sealed("third"));
    EXPECT_NE(support::Captured().find("KeptFile: slot.save could not be written to " +
                                       Profile("slot.save")),
              std::string::npos)
        << support::Captured();
    ASSERT_EQ(std::remove(Profile("slot.save/keep").c_str()), 0);
    ASSERT_EQ(rmdir(Profile("slot.save").c_str()), 0);

    ASSERT_TRUE(io::KeptFile::Write("slot.save", "fourth", 6));
    io::KeptFile::Delete("slot.save");
    EXPECT_FALSE(File::ExistsOnDisk("slot.save", true, false));
    EXPECT_FALSE(File::ExistsOnDisk("slot.save.bak", true, false));
    io::KeptFile::Delete("slot.save");  // nothing left: no error
}

// No change to a sealed text leaves its seal holding. Every one-byte change and every line lost
// breaks it, but where the change falls on the seal's own opening: the text then reads as one
// without a seal, exactly as it was written. A cut that takes the seal's opening leaves an
// unsealed text cut off, which the reader's whole-file check refuses.
TEST(KeptFileSeal, EveryChangeToASealedTextIsCaught) {
    std::string const text = "<save>\n\t\t<name value=\"Europe\"/>\n</save>\n";
    Bytes const sealed = Sealed(text);
    std::string const whole(sealed.begin(), sealed.end());
    std::size_t const opening = text.size() + std::strlen(io::KeptFile::kSealStart);
    auto check = [&](std::string const& changed, char const* what, std::size_t at) {
        int before = -1;
        io::KeptFile::eSeal const seal =
            io::KeptFile::CheckSeal(changed.data(), static_cast<int>(changed.size()), &before);
        EXPECT_NE(seal, io::KeptFile::kSealHolds) << what << " at byte " << at;
        if (seal == io::KeptFile::kUnsealed) {
            EXPECT_TRUE(at >= text.size() && at < opening) << what << " at byte " << at;
            EXPECT_EQ(changed.compare(0, text.size(), text), 0) << what << " at byte " << at;
        }
    };
    int before = -1;
    EXPECT_EQ(io::KeptFile::CheckSeal(whole.data(), static_cast<int>(whole.size()), &before),
              io::KeptFile::kSealHolds);
    EXPECT_EQ(before, static_cast<int>(text.size()));
    EXPECT_EQ(io::KeptFile::CheckSeal(text.data(), static_cast<int>(text.size()), &before),
              io::KeptFile::kUnsealed);
    EXPECT_EQ(before, static_cast<int>(text.size()));
    for (std::size_t at = 0; at < whole.size(); ++at) {
        for (int const bit : {0x01, 0x20, 0x80}) {
            std::string flipped = whole;
            flipped[at] = static_cast<char>(flipped[at] ^ bit);
            check(flipped, "a bit flipped", at);
        }
        for (char const byte : {'\0', '\xff'}) {
            std::string changed = whole;
            if (changed[at] != byte) {
                changed[at] = byte;
                check(changed, "a byte changed", at);
            }
        }
        std::string const cut = whole.substr(0, at);
        EXPECT_NE(io::KeptFile::CheckSeal(cut.data(), static_cast<int>(cut.size()), &before),
                  io::KeptFile::kSealHolds)
            << "a cut at byte " << at;
        std::size_t const end = whole.find('\n', at);
        if ((at == 0 || whole[at - 1] == '\n') && end != std::string::npos) {
            check(whole.substr(0, at) + whole.substr(end + 1), "a line lost", at);
        }
    }
}

// Only a whole seal ending the text seals it: the last "<!--seal " is the seal, whatever the
// text before it holds.
TEST(KeptFileSeal, OnlyAWholeSealEndingTheTextHolds) {
    std::string const text = "<save>\n\t\t<name value=\"Europe\"/>\n</save>\n";
    Bytes const bytes = Sealed(text);
    std::string const seal = std::string(bytes.begin(), bytes.end()).substr(text.size());
    std::string const named = "<save>\n\t\t<name value=\"<!--seal 0badf00d-->\"/>\n</save>\n";
    Bytes const namedBytes = Sealed(named);
    struct Case {
        char const* m_sWhat;
        std::string m_sText;
        io::KeptFile::eSeal m_eSeal;
        std::size_t m_uiBefore;
    };
    Case const cases[] = {
        {"sealed", text + seal, io::KeptFile::kSealHolds, text.size()},
        {"a byte after the seal", text + seal + "x", io::KeptFile::kSealBroken, text.size()},
        {"a line feed after the seal", text + seal + "\n", io::KeptFile::kSealBroken, text.size()},
        {"a seal cut short", text + seal.substr(0, 13), io::KeptFile::kSealBroken, text.size()},
        {"a seal without its line feed", text + seal.substr(0, seal.size() - 1),
         io::KeptFile::kSealBroken, text.size()},
        {"only the seal's opening", text + io::KeptFile::kSealStart, io::KeptFile::kSealBroken,
         text.size()},
        {"the seal's opening in a value", std::string(namedBytes.begin(), namedBytes.end()),
         io::KeptFile::kSealHolds, named.size()},
        {"no seal", text, io::KeptFile::kUnsealed, text.size()},
    };
    for (Case const& c : cases) {
        int before = -1;
        EXPECT_EQ(
            io::KeptFile::CheckSeal(c.m_sText.data(), static_cast<int>(c.m_sText.size()), &before),
            c.m_eSeal)
            << c.m_sWhat;
        EXPECT_EQ(before, static_cast<int>(c.m_uiBefore)) << c.m_sWhat;
    }
}

TEST_F(FileTest, FileListRecordsReadsOutsideProfileAndStream) {
    ASSERT_TRUE(support::WriteFile(Title("a.txt"), ToBytes("a")));
    ASSERT_TRUE(support::WriteFile(Profile("p.txt"), ToBytes("p")));
    LoadArchive({{"b.txt", ToBytes("b")}});
    static int s_iDumps = 0;
    File::s_pDumpTextures = [](File* list) {
        ++s_iDumps;
        list->Write("textures\n", 9);
    };
    File::StartFileList("level1");
    ASSERT_NE(File::s_pFileList, nullptr);
    File::Close(File::Open("a.txt", File::kRead, false));
    File::Close(File::Open("b.txt", File::kReadBinary, false));
    File::Close(File::Open("p.txt", File::kReadBinary, true));
    File::Close(File::Open("w.txt", File::kWriteBinary, false));
    File::StopFileList();
    File::s_pDumpTextures = nullptr;

    EXPECT_EQ(File::s_pFileList, nullptr);
    EXPECT_EQ(s_iDumps, 1);
    EXPECT_EQ(ReadFile(Title("filelist.txt")), ToBytes("slevel1\nfa.txt\nfb.txt\n"));
    EXPECT_EQ(ReadFile(Title("level1.txt")), ToBytes("textures\n"));
}

TEST_F(FileTest, OpenFullPathAndBadModes) {
    ASSERT_TRUE(support::WriteFile(Title("full.txt"), ToBytes("full")));
    EXPECT_EQ(ReadText(File::OpenFullPath(Title("full.txt").c_str(), File::kReadBinary)), "full");
    EXPECT_NE(
        support::Captured().find("IO_File::OpenFullPath() : Full Path = " + Title("full.txt")),
        std::string::npos);
    EXPECT_EQ(File::Open("full.txt", static_cast<File::FileMode>(8), false), nullptr);
    EXPECT_EQ(File::Open("full.txt", static_cast<File::FileMode>(-1), false), nullptr);
    EXPECT_EQ(File::Open(nullptr, File::kReadBinary, false), nullptr);
    // A directory is no file: the empty name (the title directory itself) and a folder.
    ASSERT_TRUE(support::WriteFile(Title("folder/inside.txt"), ToBytes("x")));
    for (char const* const name : {"", "folder", "folder/"}) {
        EXPECT_EQ(File::Open(name, File::kReadBinary, false), nullptr) << name;
    }
    EXPECT_EQ(File::OpenFullPath(Title("folder").c_str(), File::kRead), nullptr);
}

TEST_F(FileTest, AppendAndUpdateModesKeepTheOldBytes) {
    ASSERT_TRUE(support::WriteFile(Title("log.txt"), ToBytes("one\n")));
    File* const append = File::Open("log.txt", File::kAppend, false);
    ASSERT_NE(append, nullptr);
    append->Write("two\n", 4);
    EXPECT_TRUE(File::Close(append));
    File* const update = File::Open("log.txt", File::kReadUpdateBinary, false);
    ASSERT_NE(update, nullptr);
    char first[4];
    EXPECT_EQ(update->Read(first, 4, 4), 4);
    update->Seek(0, File::kSeekStart);
    update->Write("ONE", 3);
    update->Flush(true);
    EXPECT_TRUE(File::Close(update));
    EXPECT_EQ(ReadFile(Title("log.txt")), ToBytes("ONE\ntwo\n"));
}

}  // namespace
