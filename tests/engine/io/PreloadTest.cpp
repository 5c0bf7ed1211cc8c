// Preload streams: the pending-entry sequence, nested streams, entries closed before their end,
// and damaged streams that must end without hanging.
#include "IoTestSupport.h"

namespace {

using io::Archiver;
using io::File;
using iotest::Bytes;
using iotest::Compressible;
using iotest::Noise;
using iotest::ReadAndClose;
using iotest::ToBytes;

// Adds helpers over iotest::IoTest that write preload streams into the title and walk them entry
// by entry the way the engine's loaders would.
class PreloadTest : public iotest::IoTest {
protected:
    // LoadMtp(name) reads the stream from the title's "zzz/<name>.mtp", so WriteStream("level", …)
    // fills "zzz/level.mtp". endMarker is passed on to BuildPreloadStream.
    void WriteStream(std::string const& name, std::vector<arc::PreloadLine> const& lines,
                     bool const endMarker = false) {
        ASSERT_TRUE(support::WriteFile(Title("zzz/" + name + ".mtp"),
                                       arc::BuildPreloadStream(lines, endMarker)));
    }

    // Gives the empty string when nothing is pending or the pending value is zero, so a test can
    // expect "" once the stream has ended.
    std::string Pending() {
        return Archiver::IsMtpPending() && Archiver::GetMtpPending() != 0
                   ? std::string(Archiver::s_strPending)
                   : std::string();
    }

    // Opens each pending entry in turn and reads it whole: "name=content" per entry.
    std::vector<std::string> Drain() {
        std::vector<std::string> seen;
        // The cap of 100 makes a stream that stays pending fail the test rather than hang it.
        for (int guard = 0; guard < 100 && Archiver::IsMtpPending(); ++guard) {
            std::string const name = Pending();
            File* const file = File::Open(name.c_str(), File::kReadBinary, false);
            // An open that fails or comes from outside the stream means the sequence is out of
            // step. Retrying the same name would loop, so the drain stops here.
            if (file == nullptr || !file->IsStreamEntry()) {
                ADD_FAILURE() << name << " did not open from the stream";
                File::Close(file);
                break;
            }
            // Reading the entry to its end and closing it is what moves the stream on to its next
            // pending entry.
            Bytes const content = ReadAndClose(file);
            seen.push_back(name + "=" + std::string(content.begin(), content.end()));
        }
        return seen;
    }
};

TEST_F(PreloadTest, EntriesArePendingInHeaderOrderAndTheStreamEnds) {
    // Whether or not the stream carries an end marker, it must end the same way after its last
    // entry.
    for (bool const endMarker : {false, true}) {
        WriteStream("level", {{'f', "a.xml", ToBytes("AAA")}, {'f', "b.xml", ToBytes("BB")}},
                    endMarker);
        ASSERT_TRUE(Archiver::LoadMtp("level"));
        EXPECT_EQ(Pending(), "a.xml");
        // Gives the size of the pending entry, here the 3 bytes of "AAA".
        EXPECT_EQ(Archiver::MtpGetSize(), 3u);
        // The pending name is matched exactly by Exists, and as a path by Open.
        EXPECT_TRUE(File::Exists("a.xml", false));
        EXPECT_FALSE(File::Exists("A.XML", false));
        File* const a = File::Open("A.XML", File::kReadBinary, false);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->GetSize(), 3);
        EXPECT_TRUE(ReadAndClose(a) == ToBytes("AAA"));
        EXPECT_EQ(Pending(), "b.xml");
        EXPECT_EQ(Archiver::MtpGetSize(), 2u);
        EXPECT_TRUE(ReadAndClose(File::Open("b.xml", File::kReadBinary, false)) == ToBytes("BB"));
        // Once the last entry has been read, the stream itself is released.
        EXPECT_EQ(Archiver::s_lMtp, nullptr);
        EXPECT_EQ(Pending(), "");
    }
    EXPECT_FALSE(Archiver::LoadMtp("absent"));
}

TEST_F(PreloadTest, NestedStreamsLoadInPlace) {
    WriteStream("child", {{'f', "c", ToBytes("child c")}, {'f', "d", ToBytes("child d")}});
    WriteStream("second", {{'f', "e", ToBytes("second e")}});
    // 'm' lines name other streams by their short name. "missing" has no file, and the stream
    // still goes on to "second".
    WriteStream("parent", {{'f', "a", ToBytes("parent a")},
                           {'m', "child", {}},
                           {'m', "missing", {}},
                           {'m', "second", {}}});
    ASSERT_TRUE(Archiver::LoadMtp("parent"));
    // Each nested stream's entries are delivered where its 'm' line stands, between the parent's
    // own entries.
    EXPECT_EQ(Drain(),
              (std::vector<std::string>{"a=parent a", "c=child c", "d=child d", "e=second e"}));
    EXPECT_EQ(Archiver::s_lMtp, nullptr);
}

TEST_F(PreloadTest, EntriesAfterANestedStreamAreDropped) {
    WriteStream("child", {{'f', "c", ToBytes("C")}});
    WriteStream("parent", {{'m', "child", {}}, {'f', "late", ToBytes("L")}});
    ASSERT_TRUE(Archiver::LoadMtp("parent"));
    // "late" follows the 'm' line and is never delivered. The captured debug text records that it
    // was dropped.
    EXPECT_EQ(Drain(), std::vector<std::string>{"c=C"});
    EXPECT_EQ(Archiver::s_lMtp, nullptr);
    EXPECT_NE(support::Captured().find("stream cannot deliver"), std::string::npos);
}

TEST_F(PreloadTest, AStreamThatNamesItselfStopsAtTheDepthLimit) {
    WriteStream("loop", {{'m', "loop", {}}});
    // LoadMtp still succeeds. The recursion ends at the depth limit with nothing left pending.
    ASSERT_TRUE(Archiver::LoadMtp("loop"));
    EXPECT_EQ(Archiver::s_lMtp, nullptr);
    EXPECT_NE(support::Captured().find("nested too deep"), std::string::npos);
}

TEST_F(PreloadTest, ClosingAnEntryEarlySkipsToTheNextOne) {
    Bytes const big = Compressible(5000, 81);
    WriteStream("level", {{'f', "big", big}, {'f', "next", ToBytes("next bytes")}});
    ASSERT_TRUE(Archiver::LoadMtp("level"));
    File* const file = File::Open("big", File::kReadBinary, false);
    ASSERT_NE(file, nullptr);
    unsigned char part[100];
    EXPECT_EQ(file->Read(part, 100, 100), 100);
    EXPECT_EQ(file->GetCurrentOffset(), 100);
    // Nothing else opens from the stream while an entry is open.
    EXPECT_FALSE(Archiver::IsMtpPending());
    // Closing after 100 of the 5000 bytes skips the other 4900, so "next" becomes pending at once.
    File::Close(file);
    EXPECT_EQ(Pending(), "next");
    File* const next = File::Open("next", File::kReadBinary, false);
    ASSERT_NE(next, nullptr);
    unsigned char buffer[64];
    EXPECT_EQ(next->Read(buffer, 64, 64), 10);  // clamped to the entry
    EXPECT_EQ(next->Read(buffer, 64, 64), 0);
    EXPECT_EQ(std::string(buffer, buffer + 10), "next bytes");
    File::Close(next);
    EXPECT_EQ(Archiver::s_lMtp, nullptr);
}

TEST_F(PreloadTest, PendingEntriesComeFromTheArchiveToo) {
    // The stream is found inside the archive under "zzz/level.mtp", just as a loose file would be.
    LoadArchive({{"zzz/level.mtp",
                  arc::BuildPreloadStream({{'f', "x.xml", ToBytes("from archive stream")}})}});
    ASSERT_TRUE(Archiver::LoadMtp("level"));
    EXPECT_EQ(Drain(), std::vector<std::string>{"x.xml=from archive stream"});
}

// A parent stream whose file is not read to its end when it hands over to a nested stream (its
// packed data spans several blocks and bytes follow the end of its stream): its archive entry
// must not stay open, or the nested stream's entry is refused and its files are lost.
TEST_F(PreloadTest, NestedStreamInsideTheArchiveAfterALargeEntry) {
    for (Bytes const& large : {Noise(3000, 17), Compressible(3000, 5)}) {
        SCOPED_TRACE(large == Noise(3000, 17) ? "packs badly" : "packs well");
        Bytes parent = arc::BuildPreloadStream({{'f', "large", large}, {'m', "child", {}}}, true);
        Bytes const trailer = Noise(2000, 3);
        // The trailer after the end marker means the parent's file is never read to its end.
        parent.insert(parent.end(), trailer.begin(), trailer.end());
        LoadArchive({{"zzz/child.mtp", arc::BuildPreloadStream({{'f', "c", ToBytes("child c")}})},
                     {"zzz/parent.mtp", parent}});
        ASSERT_TRUE(Archiver::LoadMtp("parent"));
        std::vector<std::string> const seen = Drain();
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_TRUE(seen[0] == "large=" + std::string(large.begin(), large.end()));
        EXPECT_EQ(seen[1], "c=child c");
        EXPECT_EQ(Archiver::s_lMtp, nullptr);
    }
}

// Every prefix and every single damaged byte of a stream: loading and draining it ends, and
// the stream is gone afterwards.
TEST_F(PreloadTest, DamagedStreamsEnd) {
    // The 'm' line names "level", which is this stream's own file, so even the undamaged variants
    // recurse to the depth limit.
    Bytes const stream = arc::BuildPreloadStream(
        {{'f', "a", Compressible(300, 91)}, {'f', "b", ToBytes("bbbb")}, {'m', "level", {}}});
    std::vector<Bytes> variants;
    // Every proper prefix, from the empty stream up to one byte short.
    for (std::size_t cut = 0; cut < stream.size(); ++cut) {
        variants.emplace_back(stream.begin(), stream.begin() + cut);
    }
    for (std::size_t at = 0; at < stream.size(); ++at) {
        variants.push_back(stream);
        // The mask depends on the position, so the bytes are altered by differing values.
        variants.back()[at] ^= static_cast<unsigned char>(0x33 + at);
    }
    for (std::size_t i = 0; i < variants.size(); ++i) {
        ASSERT_TRUE(support::WriteFile(Title("zzz/level.mtp"), variants[i]));
        // The result is ignored: a damaged stream may or may not load, and either outcome is
        // allowed.
        Archiver::LoadMtp("level");
        // The cap of 1000 turns a stream that never stops offering entries into a failure instead
        // of a hang.
        for (int guard = 0; guard < 1000 && Archiver::IsMtpPending(); ++guard) {
            File* const file = File::Open(Pending().c_str(), File::kReadBinary, false);
            ASSERT_NE(file, nullptr) << i;
            std::size_t const size = static_cast<std::size_t>(file->GetSize());
            // Reads are capped at 1 MiB. An entry must never deliver more than the size it
            // declared.
            ASSERT_LE(ReadAndClose(file, 1 << 20).size(), size) << i;
        }
        // Whatever the damage, no stream may be left loaded when the drain ends.
        ASSERT_EQ(Archiver::s_lMtp, nullptr) << i;
    }
}

}  // namespace
