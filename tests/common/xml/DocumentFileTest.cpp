// Documents read through the file layer and written back with UpdateFile into the player's
// profile directory; the text table loaded from its file. The host stand-in's directories point
// into a scratch title tree.
#include "HostSettings.h"
#include "XmlTestUtil.h"
#include "core/TextTable.h"
#include "io/IO_File.h"
#include "support/DebugCaptureGuard.h"
#include "support/Files.h"
#include "support/ScratchTitle.h"
#include "xml/Document.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using support::Captured;
using support::ReadText;
using support::WriteFile;
using xmltest::DumpTop;
using xmltest::Parse;

namespace {

// Members are built in declaration order: debug capture starts before the scratch title tree is
// set up and stops after it is torn down.
class DocumentFileTest : public ::testing::Test {
protected:
    support::DebugCaptureGuard const m_capture;
    support::ScratchTitle const m_title{"xml"};
};

// The text uses two tabs per level, an escaped value and an empty attribute. Reading keeps "&amp;"
// exactly as written, as the dump on the next lines shows.
char const kSave[] =
    "<savegame>\n"
    "\t\t<iMagicNumber value=\"1234\"/>\n"
    "\t\t<sName value=\"Ana &amp; Bo, 'ace' <pilot>\"/>\n"
    "\t\t<group><inner flag=\"\"/></group>\n"
    "\t\t<iOtherMagicNumber value=\"1234\"/>\n"
    "</savegame>\n";

TEST_F(DocumentFileTest, UpdateFileRoundTripInTheProfile) {
    WriteFile(m_title.Profile("gamesave.save"), kSave);
    xml::Document const document("gamesave.save", true);
    std::string const tree = DumpTop(document);
    EXPECT_EQ(tree,
              "savegame(iMagicNumber{value=1234} sName{value=Ana &amp; Bo, 'ace' <pilot>} "
              "group(inner{flag=}) iOtherMagicNumber{value=1234})");

    // The writer indents by depth with one tab per level, whatever indentation it read, and copies
    // values byte for byte.
    ASSERT_TRUE(document.UpdateFile("copy.save", true));
    EXPECT_EQ(ReadText(m_title.Profile("copy.save")),
              "<savegame>\n"
              "\t<iMagicNumber value=\"1234\"/>\n"
              "\t<sName value=\"Ana &amp; Bo, 'ace' <pilot>\"/>\n"
              "\t<group>\n"
              "\t\t<inner flag=\"\"/>\n"
              "\t</group>\n"
              "\t<iOtherMagicNumber value=\"1234\"/>\n"
              "</savegame>\n");
    EXPECT_EQ(DumpTop(xml::Document("copy.save", true)), tree);
    EXPECT_EQ(Captured(), "");
}

// Values longer than any fixed formatting buffer are written whole.
TEST_F(DocumentFileTest, LongValuesAreWrittenWhole) {
    // The 5000-byte value and the 2000-byte name are far longer than any fixed formatting buffer.
    std::string const value(5000, 'v');
    WriteFile(m_title.Profile("long.save"),
              "<a name=\"" + std::string(2000, 'n') + "\" v=\"" + value + "\"/>");
    xml::Document const document("long.save", true);
    // The rewrite goes to the same file the document was read from, and reading it again must give
    // the same tree.
    ASSERT_TRUE(document.UpdateFile("long.save", true));
    xml::Document const again("long.save", true);
    EXPECT_EQ(std::string(again.m_pRoot->m_pChild->GetAttribute("v")), value);
    EXPECT_EQ(DumpTop(again), DumpTop(document));
}

TEST_F(DocumentFileTest, UpdateFileReportsFailureAndKeepsTheOldFile) {
    WriteFile(m_title.Profile("keep.save"), kSave);
    xml::Document const document("keep.save", true);

    // No directory for this player: the open fails.
    HostSetPlayerID(2);
    support::ClearCaptured();
    // With player 2 there is no profile directory, so the open fails and one debug line names the
    // file. Player 1 is set back so the rest of the test writes normally.
    EXPECT_FALSE(document.UpdateFile("keep.save", true));
    EXPECT_EQ(Captured(), "XML: cannot open keep.save for writing\n");
    HostSetPlayerID(1);

    // A value the reader could not read back is refused before the file is touched.
    static char s_aQuoted[] = "say \"cheese\"";
    // This is the value of the first attribute of iMagicNumber under savegame. The static array
    // outlives the document, and a double quote inside a quoted value could not be read back.
    document.m_pRoot->m_pChild->m_pChild->m_pAttribute->m_pValue = s_aQuoted;
    support::ClearCaptured();
    EXPECT_FALSE(document.UpdateFile("keep.save", true));
    EXPECT_EQ(Captured(),
              "XML: attribute value of iMagicNumber cannot be written\n"
              "XML: keep.save not written\n");
    // The refused write left the old file exactly as it was.
    EXPECT_EQ(ReadText(m_title.Profile("keep.save")), kSave);
}

TEST_F(DocumentFileTest, MissingFilesGiveTheRootAlone) {
    // A missing file still yields a document with a root element named "root" and no children,
    // plus one debug line.
    xml::Document const missing("none.xml", false);
    EXPECT_EQ(DumpTop(missing), "");
    EXPECT_STREQ(missing.m_pRoot->m_pName, "root");
    EXPECT_EQ(missing.m_pRoot->FindChild("a"), nullptr);
    EXPECT_EQ(Captured(), "Failed to load none.xml\n");

    support::ClearCaptured();
    // A null file gives the same empty document, reported with the generic word "file".
    xml::Document const none(static_cast<io::File*>(nullptr));
    EXPECT_EQ(DumpTop(none), "");
    EXPECT_EQ(Captured(), "Failed to load file\n");
}

TEST_F(DocumentFileTest, ReadsTitleFilesAndOpenFiles) {
    WriteFile(m_title.Title("layout.xml"), "<view name=\"main\"><image/></view>");
    EXPECT_EQ(DumpTop(xml::Document("layout.xml", false)), "view{name=main}(image)");

    // An empty file gives an empty tree and no debug line.
    WriteFile(m_title.Title("empty.xml"), "");
    EXPECT_EQ(DumpTop(xml::Document("empty.xml", false)), "");

    // An open file is read from its start and closed by the document.
    io::File* const file = io::File::OpenInMemory(io::File::kWriteBinary, 64);
    std::string const text = "<a x=\"1\"/><b/>";
    file->Write(text.data(), static_cast<int>(text.size()));
    EXPECT_EQ(DumpTop(xml::Document(file)), "a{x=1} b");
    EXPECT_EQ(Captured(), "");
}

// Damage in a file is reported under the file's name, whichever way the file was opened; what
// precedes it is kept.
TEST_F(DocumentFileTest, DamageNamesTheFile) {
    // In cut.xml, byte 8 is the single quote of the 17-byte text. In both files the tree built
    // before the damage is kept, with x left valueless.
    WriteFile(m_title.Title("cut.xml"), "<a><b x='1'/></a>");
    WriteFile(m_title.Title("half.xml"), "<list><item/>");
    struct Case {
        std::function<xml::Document*()> open;
        char const* tree;
        char const* debug;
    };
    Case const cases[] = {
        {[] { return new xml::Document("cut.xml", false); }, "a(b{x})",
         "XML: cut.xml: unreadable text at byte 8 of 17, parse stopped\n"},
        {[] { return new xml::Document("half.xml", false); }, "list(item)",
         "XML: half.xml: text ends inside element list\n"},
        {[] {
             // Passing the name along with an opened file names it in the message. Without a name
             // (next case), the message says "an unnamed file".
             return new xml::Document(io::File::Open("cut.xml", io::File::kReadBinary, false),
                                      "cut.xml");
         },
         "a(b{x})", "XML: cut.xml: unreadable text at byte 8 of 17, parse stopped\n"},
        {[] { return new xml::Document(io::File::Open("half.xml", io::File::kReadBinary, false)); },
         "list(item)", "XML: an unnamed file: text ends inside element list\n"},
        {[] { return new xml::Document("<list><item/>", 13, "saved.xml"); }, "list(item)",
         "XML: saved.xml: text ends inside element list\n"},
    };
    for (Case const& c : cases) {
        support::ClearCaptured();
        // The unique_ptr deletes each document made by the case's factory.
        std::unique_ptr<xml::Document const> const document(c.open());
        EXPECT_EQ(DumpTop(*document), c.tree);
        EXPECT_EQ(Captured(), c.debug);
    }
}

TEST_F(DocumentFileTest, TextTableLoadsItsFile) {
    // Rows are tab-separated and end in CRLF, and the header row names the columns. IDs come from
    // the second column and texts from the language column; the last row has no line ending.
    WriteFile(m_title.Title("Font/text.csv"),
              "Comment\tID\tENGLISH\tFRENCH\r\n\tBACK\tBack\tRetour\r\n\tPLAY\tPlay\tJouer");
    grelm::TextTable::Load("Font/text.csv", "FRENCH");
    EXPECT_STREQ(grelm::TextTable::GetContent("BACK"), "Retour");
    EXPECT_STREQ(grelm::TextTable::GetContent("PLAY"), "Jouer");
    EXPECT_STREQ(grelm::TextTable::s_strLanguage, "FRENCH");

    EXPECT_EQ(Captured(), "");

    // A missing file leaves no texts, yet the requested language is still recorded, and one debug
    // line is given.
    grelm::TextTable::Load("Font/missing.csv", "ENGLISH");
    EXPECT_EQ(grelm::TextTable::GetContent("BACK"), nullptr);
    EXPECT_STREQ(grelm::TextTable::s_strLanguage, "ENGLISH");
    EXPECT_EQ(Captured(), "TextTable: Font/missing.csv gives no ENGLISH texts\n");
    grelm::TextTable::Unload();

    // A table without texts is named, after any line on what it lacks.
    struct Case {
        char const* text;
        char const* debug;
    };
    // Cases are an empty file, a header with no rows, and a header lacking the FRENCH column; that
    // last one adds its own line before the common one.
    Case const cases[] = {
        {"", "TextTable: Font/text.csv gives no FRENCH texts\n"},
        {"Comment\tID\tENGLISH\tFRENCH\r\n", "TextTable: Font/text.csv gives no FRENCH texts\n"},
        {"Comment\tID\tENGLISH\r\n\tBACK\tBack",
         "TextTable: no column FRENCH\nTextTable: Font/text.csv gives no FRENCH texts\n"},
    };
    for (Case const& c : cases) {
        WriteFile(m_title.Title("Font/text.csv"), c.text);
        support::ClearCaptured();
        grelm::TextTable::Load("Font/text.csv", "FRENCH");
        // Every one of these loads leaves the table with no IDs.
        EXPECT_EQ(grelm::TextTable::s_uiIds, 0u) << c.text;
        EXPECT_EQ(Captured(), c.debug) << c.text;
    }
    grelm::TextTable::Unload();
}

}  // namespace
