// Sprite packs: file names, parts and anims, shared frames, anchors, pages, atlas rectangles,
// collision masks, unloading, and the damaged packs that must load safely.
#include "SpriteFixture.h"
#include "base/Str.h"
#include "gfx/Texture.h"
#include "gfx/Walk.h"
#include "xml/Document.h"

#include <algorithm>

namespace {

using math::Fixed;
using math::Vec2D;
using spritetest::AnchorBytes;
using spritetest::MapBytes;
using spritetest::MapRecord;
using spritetest::SpriteTest;
using spritetest::Text;
using support::Captured;
using SM = gfx::SpriteManager;

class SpritePackTest : public SpriteTest {
protected:
    // Returns the index-th loaded pack by dereferencing the manager's list directly, with no
    // bounds check, so tests assert m_lPacks' count first where a pack may be missing.
    SM::tXML const& Pack(unsigned const index = 0) { return *Manager().m_lPacks[index]; }
    // The frame index is into the pack's shared frame list, not into an anim, so one index can be
    // reached from several anims and parts.
    SM::tFrame const& FrameOf(unsigned const frame, unsigned const pack = 0) {
        return *Pack(pack).m_lFrames[frame];
    }
    // Parts are indexed first and anims within that part second; part 0 is the "root" part that
    // collects the top-level anims.
    SM::tAnim const& AnimOf(unsigned const part, unsigned const anim, unsigned const pack = 0) {
        return *Pack(pack).m_lParts[part]->m_lAnims[anim];
    }
    // Copies an anim's raw frame-index array (m_pData, m_uiCount) into a vector so EXPECT_EQ can
    // compare and print it; each value indexes the pack's m_lFrames.
    static std::vector<unsigned> Frames(SM::tAnim const& anim) {
        return std::vector<unsigned>(anim.m_lFrames.m_pData,
                                     anim.m_lFrames.m_pData + anim.m_lFrames.m_uiCount);
    }
};

// A map record's ten values are X, Y, width, height, the left, right, top and bottom trims, then
// two further fields, both zero here.
TEST_F(SpritePackTest, FilesAreNamedAfterThePackLessItsExtension) {
    WritePack("world/2D/poof.anim", "<anim name=\"puff\"><frame src=\"poof/a.png\"/></anim>",
              MapBytes({{4, 5, 6, 7, 1, 2, 3, 4, 0, 0}}), AnchorBytes({{3, -2}}));
    Manager().Load("world/2D/poof.anim");
    // The second Load must find the first pack rather than add one, which is why the count stays
    // 1.
    Manager().Load("WORLD\\2d\\Poof.ANIM");  // the same pack by path comparison
    ASSERT_EQ(Manager().m_lPacks.m_uiCount, 1u);
    SM::tXML const& pack = Pack();
    // The stored name keeps the spelling of the first load, not of the later lookup.
    EXPECT_STREQ(pack.m_sName, "world/2D/poof.anim");
    ASSERT_EQ(pack.m_lPages.m_uiCount, 1u);
    // The page texture is the pack name less ".anim" plus "._pack0.oot", so "world/2D/poof.anim"
    // gives "world/2D/poof._pack0.oot".
    EXPECT_STREQ(pack.m_lPages[0].m_pTexture->GetName(), "world/2D/poof._pack0.oot");
    EXPECT_TRUE(pack.m_lPages[0].m_pTexture->IsInVRAM());
    SM::tFrame const& frame = FrameOf(0);
    EXPECT_STREQ(frame.m_sName, "poof/a.png");
    int const geometry[] = {frame.m_iX,       frame.m_iY,         frame.m_iWidth,
                            frame.m_iHeight,  frame.m_iLeftTrim,  frame.m_iRightTrim,
                            frame.m_iTopTrim, frame.m_iBottomTrim};
    int const expected[] = {4, 5, 6, 7, 1, 2, 3, 4};
    // The geometry array lists the fields in the same order as the map record, so the record
    // {4,5,6,7,1,2,3,4} must come back unchanged.
    EXPECT_TRUE(std::equal(geometry, geometry + 8, expected));
    ASSERT_EQ(frame.m_lAnchors.m_uiCount, 1u);
    // The anchor bytes {3, -2} come back as the frame's only anchor, so negative offsets survive
    // the load.
    EXPECT_EQ(frame.m_lAnchors[0], Vec2D(3, -2));
}

TEST_F(SpritePackTest, PartsAnimsAndTheirDefaults) {
    std::string const anim =
        "<box left=\"1.5\" bottom=\"4\"/>"
        "<anim name=\"idle\" duration=\"0.5\" loop=\"0\" tag=\"7\"><frame src=\"a.png\"/></anim>"
        "<default anim=\"WALK\"/><default anim=\"idle\"/>"
        "<part name=\"arm\">"
        "  <anim name=\"swing\"><frame src=\"b.png\"/></anim>"
        "  <anim name=\"walk\" destruct=\"0\"><frame src=\"c.png\"/></anim>"
        "  <part name=\"ignored\"><anim name=\"x\"><frame src=\"d.png\"/></anim></part>"
        "</part>"
        "<image name=\"walk\"><frame src=\"a.png\"/></image>";
    // Three map and anchor records, one for each distinct source a.png, b.png and c.png; d.png
    // sits in the nested part and is never read.
    WritePack("p/parts.anim", anim, MapBytes({{}, {}, {}}), AnchorBytes({{}, {}, {}}));
    Manager().Load("p/parts.anim");
    SM::tXML const& pack = Pack();
    ASSERT_EQ(pack.m_lParts.m_uiCount, 2u);
    SM::tPart const& root = *pack.m_lParts[0];
    SM::tPart const& arm = *pack.m_lParts[1];
    EXPECT_STREQ(root.m_sName, "root");
    EXPECT_STREQ(arm.m_sName, "arm");
    ASSERT_EQ(root.m_lAnims.m_uiCount, 2u);
    ASSERT_EQ(arm.m_lAnims.m_uiCount, 2u) << "a part inside a part is ignored";

    SM::tAnim const& idle = *root.m_lAnims[0];
    // The expected duration is parsed with str::toFlt, so it matches the loader's own parse of
    // "0.5" exactly rather than a separately rounded literal.
    EXPECT_EQ(idle.m_fDuration, str::toFlt("0.5"));
    EXPECT_FALSE(idle.m_bLoop);
    EXPECT_EQ(idle.m_iTag, 7);
    EXPECT_FALSE(idle.m_bDestruct) << "anims of the root part stop";
    // The root's second anim is the <image> element named "walk"; with no attributes it takes a
    // duration of 1 and loops.
    EXPECT_EQ(root.m_lAnims[1]->m_fDuration, Fixed(1));
    EXPECT_TRUE(root.m_lAnims[1]->m_bLoop);
    EXPECT_TRUE(arm.m_lAnims[0]->m_bDestruct) << "anims of other parts destroy by default";
    EXPECT_FALSE(arm.m_lAnims[1]->m_bDestruct);

    // Only the first default counts, matched ignoring case.
    EXPECT_EQ(root.m_uiDefaultAnim, 1u);
    // The arm's default is also 1 because its own "walk" anim matches "WALK"; the default is
    // looked up by name in each part.
    EXPECT_EQ(arm.m_uiDefaultAnim, 1u);
    EXPECT_EQ(pack.m_lFrames.m_uiCount, 3u) << "a.png is one frame, d.png was never read";
    // The box gives only left and bottom, so the top it leaves out reads as 0.
    Box const box = pack.m_customBox;
    EXPECT_EQ(box.left, str::toFlt("1.5"));
    EXPECT_EQ(box.top, Fixed(0));
    EXPECT_EQ(box.bottom, Fixed(4));
}

TEST_F(SpritePackTest, SharedFramesAnchorsAndScripts) {
    // Part "root" has the pivot and "hand"; "pivot" adds none. Part "leg" has only its pivot.
    std::string const anim =
        "<anchor name=\"hand\" pos=\"1 2\"/><anchor name=\"PIVOT\"/>"
        "<anim name=\"a\">"
        "  <frame src=\"one.png\"><enter script=\"log(in,one);\" script=\"log(again);\"/>"
        "    <exit script=\"log(out,one);\"/></frame>"
        "  <frame src=\"two.png\"/>"
        "</anim>"
        "<anim name=\"b\"><frame src=\"two.png\"><enter script=\"log(never);\"/></frame></anim>"
        "<part name=\"leg\"><anim name=\"c\"><frame src=\"three.png\"/>"
        "  <frame src=\"one.png\"/></anim></part>";
    // Records are told apart by X (1, 2, 3). Anchor pairs are consumed in frame-creation order,
    // each frame taking as many as its part has: one.png and two.png take two each (root),
    // three.png takes the last one (leg), five in all.
    WritePack("p/shared.anim", anim,
              MapBytes({{1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                        {2, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                        {3, 0, 0, 0, 0, 0, 0, 0, 0, 0}}),
              AnchorBytes({{10, 11}, {12, 13}, {20, 21}, {22, 23}, {30, 31}}));
    Manager().Load("p/shared.anim");
    SM::tXML const& pack = Pack();
    ASSERT_EQ(pack.m_lFrames.m_uiCount, 3u);
    // Anim "b" reuses frame 1 (two.png) instead of creating a frame.
    EXPECT_EQ(Frames(AnimOf(0, 1)), std::vector<unsigned>({1}));
    // In leg's anim, three.png becomes frame 2 and one.png reuses frame 0, even though frame 0 was
    // first met in another part.
    EXPECT_EQ(Frames(AnimOf(1, 0)), std::vector<unsigned>({2, 0}));
    // The pivot sits at anchor index 0 and "hand" at index 1, even though "hand" is declared
    // before "PIVOT".
    EXPECT_EQ(pack.m_lParts[0]->m_lAnchors.m_uiCount, 2u);
    EXPECT_STREQ(pack.m_lParts[0]->m_lAnchors[1].m_sName, "hand");

    // Each case gives a frame's expected X from its map record and the anchors it should have
    // taken from the anchor file.
    struct Case {
        unsigned frame;
        int mapX;
        std::vector<Vec2D> anchors;
    } const kCases[] = {
        {0, 1, {Vec2D(10, 11), Vec2D(12, 13)}},
        {1, 2, {Vec2D(20, 21), Vec2D(22, 23)}},
        {2, 3, {Vec2D(30, 31)}},
    };
    for (Case const& c : kCases) {
        SM::tFrame const& frame = FrameOf(c.frame);
        EXPECT_EQ(frame.m_iX, c.mapX) << c.frame;
        // The frame from leg has one anchor while root's frames have two, so anchor counts follow
        // the part that first created the frame.
        ASSERT_EQ(frame.m_lAnchors.m_uiCount, c.anchors.size()) << c.frame;
        for (unsigned i = 0; i < c.anchors.size(); ++i) {
            EXPECT_EQ(frame.m_lAnchors[i], c.anchors[i]) << c.frame << " anchor " << i;
        }
    }
    SM::tFrame const& one = FrameOf(0);
    // Two script attributes on one <enter> element give two enter scripts, kept in declaration
    // order.
    ASSERT_EQ(one.m_lEnter.m_uiCount, 2u);
    EXPECT_STREQ(one.m_lEnter[1]->m_sScript, "log(again);");
    EXPECT_EQ(one.m_lExit.m_uiCount, 1u);
    // The <enter> under two.png in anim "b" is dropped because two.png was already created by anim
    // "a".
    EXPECT_EQ(FrameOf(1).m_lEnter.m_uiCount, 0u) << "a shared frame's second element adds none";
}

TEST_F(SpritePackTest, ManyFramesAreSharedByTheirExactSource) {
    // 300 sources, each used by two anims in reverse order; names that differ in case only are
    // different frames.
    unsigned const kNames = 300;
    std::string anim = "<anim name=\"forward\">";
    std::vector<MapRecord> records;
    for (unsigned i = 0; i < kNames; ++i) {
        // Names alternate in case, so i maps to case variant i/2: i = 2 gives "f1.png" and i = 3
        // gives "F1.png".
        anim += "<frame src=\"" + std::string(i % 2 != 0 ? "F" : "f") + std::to_string(i / 2) +
                ".png\"/>";
        // Record i carries X = i, so each frame's X shows which record it was given.
        records.push_back({i, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    }
    anim += "</anim><anim name=\"back\">";
    // The test-then-decrement loop visits 299 down to 0, giving "back" the reverse order.
    for (unsigned i = kNames; i-- > 0;) {
        anim += "<frame src=\"" + std::string(i % 2 != 0 ? "F" : "f") + std::to_string(i / 2) +
                ".png\"/>";
    }
    anim += "</anim>";
    WritePack("p/many.anim", anim, MapBytes(records), AnchorBytes({}));
    Manager().Load("p/many.anim");
    SM::tXML const& pack = Pack();
    // All 300 names are kept as separate frames, even those that differ only in case.
    ASSERT_EQ(pack.m_lFrames.m_uiCount, kNames);
    std::vector<unsigned> back = Frames(AnimOf(0, 1));
    ASSERT_EQ(back.size(), kNames);
    for (unsigned i = 0; i < kNames; ++i) {
        EXPECT_EQ(FrameOf(i).m_iX, static_cast<int>(i));
        // Position i of "back" must point at frame 299 - i, the frame created by the matching
        // position in "forward".
        EXPECT_EQ(back[i], kNames - 1 - i) << i;
    }
}

TEST_F(SpritePackTest, NamesThatShareAHomeSlotButDifferInCaseAreDifferentFrames) {
    // "ab.png" and "AB.png" differ by 32 in two adjacent letters: their string hashes differ by a
    // multiple of 2^11, so in the index's 64 slots the second name's search starts at the first's
    // slot, and only the names' compare tells them apart.
    WritePack("p/case.anim",
              "<anim name=\"a\"><frame src=\"ab.png\"/><frame src=\"AB.png\"/></anim>"
              "<anim name=\"b\"><frame src=\"AB.png\"/><frame src=\"ab.png\"/></anim>",
              MapBytes({{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0}}),
              AnchorBytes({{}, {}}));
    Manager().Load("p/case.anim");
    ASSERT_EQ(Pack().m_lFrames.m_uiCount, 2u);
    EXPECT_STREQ(FrameOf(1).m_sName, "AB.png");
    EXPECT_EQ(FrameOf(1).m_iX, 2);
    // Anim "b" lists AB.png then ab.png, so it must resolve to frames 1 then 0.
    EXPECT_EQ(Frames(AnimOf(0, 1)), std::vector<unsigned>({1, 0}));
}

TEST_F(SpritePackTest, PagesUpToTheHighestUsed) {
    // Frame 0's record names page 2 in its last field, so the test expects pages 0 through 2 to be
    // created.
    WritePack("p/pages.anim",
              "<anim name=\"a\"><frame src=\"a.png\"/><frame src=\"b.png\"/></anim>",
              MapBytes({{0, 0, 1, 1, 0, 0, 0, 0, 0, 2}, {0, 0, 1, 1, 0, 0, 0, 0, 0, 0}}),
              AnchorBytes({{}, {}}), 3);
    Manager().Load("p/pages.anim");
    ASSERT_EQ(Pack().m_lPages.m_uiCount, 3u);
    EXPECT_STREQ(Pack().m_lPages[0].m_pTexture->GetName(), "p/pages._pack0.oot");
    EXPECT_EQ(FrameOf(0).m_uiPage, 2u);
}

// An <atlas> page supplies the texture, and frames are given by rectangles instead of sources and
// map records.
TEST_F(SpritePackTest, AtlasPagesMakeRectangleFrames) {
    WriteTitle("p/atlas.oot", spritetest::PageOot());
    // The second image attribute is the one used; its ".png" becomes ".oot" for the texture name.
    std::string const anim =
        "<atlas image=\"ignored.png\" image=\"p/atlas.png\"/>"
        "<anim name=\"a\"><frame left=\"2\" top=\"3\" right=\"12\" bottom=\"7\"/>"
        "  <frame left=\"2\" top=\"3\" right=\"12\" bottom=\"7\"/></anim>";
    // The 9s in the map and anchor records differ from every expected value, which shows rectangle
    // frames ignore both files.
    WritePack("p/rects.anim", anim, MapBytes({{9, 9, 9, 9, 9, 9, 9, 9, 0, 5}}),
              AnchorBytes({{9, 9}}), 0);
    Manager().Load("p/rects.anim");
    SM::tXML const& pack = Pack();
    ASSERT_EQ(pack.m_lPages.m_uiCount, 1u);
    EXPECT_STREQ(pack.m_lPages[0].m_pTexture->GetName(), "p/atlas.oot");
    ASSERT_EQ(pack.m_lFrames.m_uiCount, 2u) << "rectangle frames are never shared";
    SM::tFrame const& frame = FrameOf(1);
    EXPECT_EQ(frame.m_sName, nullptr);
    EXPECT_EQ(frame.m_iX, 2);
    EXPECT_EQ(frame.m_iY, 3);
    // The width is right - left = 12 - 2 = 10 and the height is bottom - top = 7 - 3 = 4.
    EXPECT_EQ(frame.m_iWidth, 10);
    EXPECT_EQ(frame.m_iHeight, 4);
    EXPECT_EQ(frame.m_uiPage, 0u);
    ASSERT_EQ(frame.m_lAnchors.m_uiCount, 1u);
    // The pivot is half the rectangle: (10 / 2, 4 / 2) = (5, 2).
    EXPECT_EQ(frame.m_lAnchors[0], Vec2D(5, 2)) << "the pivot is the centre";
}

TEST_F(SpritePackTest, CollisionMasksBelongToSingleFrameAnims) {
    // The mask is found by the frame source's name plus "_coll.oot": "p/rock.png" gives
    // "p/rock_coll.oot".
    WriteTitle("p/rock_coll.oot",
               textest::MakeOot({8, 8, 8, gfx::oot::kMask, 64}, textest::Bytes(8, 0xFF)));
    std::string const anim =
        "<anim name=\"still\"><frame src=\"p/rock.png\"/></anim>"
        "<anim name=\"roll\"><frame src=\"p/rock.png\"/><frame src=\"p/pebble.png\"/></anim>"
        "<anim name=\"other\"><frame src=\"p/pebble.png\"/></anim>"
        "<anim name=\"grown\"><frame src=\"p/rock.png\"/></anim>"
        "<anim><frame src=\"p/pebble.png\"/></anim>";
    // Only two records are written, for rock.png and pebble.png, the two distinct sources.
    WritePack("p/rock.anim", anim, MapBytes({{}, {}}), AnchorBytes({{}, {}}));
    Manager().Load("p/rock.anim");
    Walk const* const still = AnimOf(0, 0).m_pWalk;
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->GetWidth(), 8u);
    EXPECT_EQ(AnimOf(0, 1).m_pWalk, nullptr) << "two frames";
    EXPECT_EQ(AnimOf(0, 2).m_pWalk, nullptr) << "no mask file";
    EXPECT_EQ(AnimOf(0, 3).m_pWalk, nullptr) << "grew to two frames by an element without "
                                                "attributes";
}

TEST_F(SpritePackTest, UnloadingMovesTheLastPackAndKeepsItsHandles) {
    for (char const* name : {"p/zero.anim", "p/one.anim", "p/two.anim"}) {
        WritePack(name, "<anim name=\"a\"><frame src=\"a.png\"/></anim>", MapBytes({{}}),
                  AnchorBytes({{}}));
    }
    // CreateHandle loads pack 0 and returns a handle to it; one.anim is loaded with no handle, and
    // two.anim gets the second handle.
    unsigned const zero = Manager().CreateHandle("p/zero.anim");
    Manager().Load("p/one.anim");
    unsigned const two = Manager().CreateHandle("p/two.anim");
    Manager().Unload("P/ZERO.ANIM", false);  // names unload exactly: nothing happens
    ASSERT_EQ(Manager().m_lPacks.m_uiCount, 3u);
    // Unloading slot 0 moves the last pack, two.anim, into the freed slot.
    Manager().Unload(0);
    ASSERT_EQ(Manager().m_lPacks.m_uiCount, 2u);
    EXPECT_STREQ(Pack(0).m_sName, "p/two.anim");
    EXPECT_FALSE(Manager().IsLive(zero));
    // The handle to two.anim still resolves after its pack moved, while the handle to the unloaded
    // pack is no longer live.
    EXPECT_STREQ(Manager().GetXMLName(two), "p/two.anim");
    Manager().UnloadUninstantiated();
    ASSERT_EQ(Manager().m_lPacks.m_uiCount, 1u) << "one.anim had no instance";
    Manager().Unload("p/two.anim", true);
    EXPECT_EQ(Manager().m_lPacks.m_uiCount, 0u);
    EXPECT_FALSE(Manager().IsLive(two));
}

// Damaged packs load with the sound fallbacks and say so on the debug channel.
TEST_F(SpritePackTest, DamagedPacksFallBackWithADebugLine) {
    // Each case names the damage, gives the files to write, and gives a piece of text the debug
    // channel must contain.
    struct Case {
        char const* what;
        std::string anim;
        textest::Bytes map;
        textest::Bytes anchors;
        char const* line;
    } const kCases[] = {
        {"map shorter than the frames",
         "<anim name=\"a\"><frame src=\"a.png\"/><frame src=\"b.png\"/></anim>",
         MapBytes({{5, 5, 5, 5, 0, 0, 0, 0, 0, 0}}), AnchorBytes({{}, {}}), "no record 1"},
        {"anchor file shorter than the anchors",
         "<anchor name=\"x\"/><anim name=\"a\"><frame src=\"a.png\"/></anim>", MapBytes({{}}),
         textest::Bytes(6, 1), "anchor file ends"},
        {"a frame's page beyond the atlas pages",
         "<anim name=\"a\"><frame src=\"a.png\"/></anim><atlas/>",
         MapBytes({{0, 0, 1, 1, 0, 0, 0, 0, 0, 3}}), AnchorBytes({{}}), "page 3 of 1"},
        {"a page number no pack has", "<anim name=\"a\"><frame src=\"a.png\"/></anim>",
         MapBytes({{0, 0, 1, 1, 0, 0, 0, 0, 0, 65535}}), AnchorBytes({{}}), "names page 65535"},
        {"a first anim without attributes", "<anim><frame src=\"a.png\"/></anim>", MapBytes({{}}),
         AnchorBytes({{}}), "has no attributes"},
        {"an unknown default anim",
         "<default anim=\"run\"/><anim name=\"a\"><frame src=\"a.png\"/></anim>", MapBytes({{}}),
         AnchorBytes({{}}), "has no anim run"},
    };
    for (Case const& c : kCases) {
        // Clearing the capture first means each search sees only the lines from its own case's
        // load.
        support::ClearCaptured();
        WritePack("p/bad.anim", c.anim, c.map, c.anchors);
        unsigned const handle = Manager().CreateHandle("p/bad.anim");
        EXPECT_NE(Captured().find(c.line), std::string::npos) << c.what << "\n" << Captured();
        SM::tXML const& pack = Pack();
        // The checks below are the invariants the loader must keep after any damage: a part and an
        // anim exist, the default anim is in range, every frame's page exists, and the page count
        // stays within kMaxPages.
        ASSERT_GE(pack.m_lParts.m_uiCount, 1u) << c.what;
        SM::tPart const& part = *pack.m_lParts[0];
        ASSERT_GE(part.m_lAnims.m_uiCount, 1u) << c.what;
        EXPECT_LT(part.m_uiDefaultAnim, part.m_lAnims.m_uiCount) << c.what;
        for (unsigned f = 0; f < pack.m_lFrames.m_uiCount; ++f) {
            EXPECT_LT(pack.m_lFrames[f]->m_uiPage, pack.m_lPages.m_uiCount) << c.what;
        }
        EXPECT_LE(pack.m_lPages.m_uiCount, SM::kMaxPages) << c.what;
        // Update and Draw run on the damaged pack, so the fallbacks must be usable, not just
        // loaded.
        Manager().Update(handle, Fixed(0.75));
        Manager().Draw(handle);
        // Unloading slot 0 leaves the list empty, so the next case reloads the same name from its
        // new files and Pack() sees that pack.
        Manager().Unload(0);
    }
}

TEST_F(SpritePackTest, MissingFilesGiveAnEmptyButUsablePack) {
    // A pack whose files are missing is still added, with no parts and one page.
    unsigned const handle = Manager().CreateHandle("p/nothing.anim");
    ASSERT_EQ(Manager().m_lPacks.m_uiCount, 1u);
    EXPECT_EQ(Pack().m_lParts.m_uiCount, 0u);
    EXPECT_EQ(Pack().m_lPages.m_uiCount, 1u);
    EXPECT_NE(Captured().find("p/nothing._pack.map is missing"), std::string::npos);
    Manager().Update(handle, 1);
    // GetQuad for part 0 returns null because the pack has no parts.
    EXPECT_EQ(Manager().GetQuad(handle, 0), nullptr);

    // Parts without anims and anims without frames keep nothing to show, and stay safe.
    WritePack("p/hollow.anim", "<part name=\"empty\"/><part name=\"p\"><anim name=\"a\"/></part>",
              {}, {});
    unsigned const hollow = Manager().CreateHandle("p/hollow.anim");
    // No top-level anim exists, so the count is the two declared parts, the childless "empty" part
    // included.
    EXPECT_EQ(Manager().GetParts(hollow), 2u) << "a part element without children has no anims";
    Manager().SetAnimStatus(hollow, Fixed(0.5));
    Manager().Update(hollow, 3);
    Manager().Draw(hollow);
    EXPECT_FALSE(Manager().IsPlaying(hollow));
    // With nothing to show, the box's right edge stays 0.
    EXPECT_EQ(Manager().GetBox(hollow).right, Fixed(0));
}

TEST_F(SpritePackTest, LoadPackReadsDescriptionAndBytesFromMemory) {
    char const text[] = "<anim name=\"a\" loop=\"0\"><frame src=\"m.png\"/></anim>";
    // The length is sizeof(text) - 1, which leaves the array's terminating NUL out of the
    // document.
    xml::Document const document(text, static_cast<int>(sizeof(text) - 1));
    // The ninth field of this record is 1, which the loader reads as a rotated frame.
    textest::Bytes const map = MapBytes({{1, 2, 3, 4, 0, 0, 0, 0, 1, 0}});
    textest::Bytes const anchors = AnchorBytes({{2, 2}});
    Manager().LoadPack("mem/m.anim", document, map.data(), static_cast<unsigned>(map.size()),
                       anchors.data(), static_cast<unsigned>(anchors.size()));
    ASSERT_EQ(Manager().m_lPacks.m_uiCount, 1u);
    EXPECT_TRUE(FrameOf(0).m_bRotated);
    EXPECT_FALSE(AnimOf(0, 0).m_bLoop);
}

}  // namespace
