// Loading: what is a key ring and what is not, and that a failed load changes nothing.
#include "document/keyring_files.h"
#include "keyring_fixture.h"
#include "storage/encrypted_keyring.h"

namespace tn {
namespace {

using testing_support::KeyRingDirectory;
using testing_support::KeyRingText;
using testing_support::WriteFile;

class KeyRingLoad : public KeyRingDirectory {
protected:
    void SetUp() override {
        KeyRingDirectory::SetUp();
        doc_.FilePassphrase = "correct horse";
        doc_.AssignFileName(Path("previous.crp"));
        previousTree_ = doc_.Tree.get();
    }
    void WriteContainer(const std::string& name, const std::string& passphrase) {
        const auto tree = ReadXmlText(KeyRingText("sealed"), "<Test>");
        SaveEncrypted(std::make_unique<TFileStream>(Path(name), FileMode::Create), passphrase, *tree);
    }
    // A failed load leaves the document's file name and tree as they were.
    void ExpectUnchanged() {
        EXPECT_EQ(doc_.GetFileName(), Path("previous.crp"));
        EXPECT_EQ(doc_.Tree.get(), previousTree_);
    }
    TnXMLDocClass doc_;
    TXMLDocument* previousTree_ = nullptr;
};

TEST_F(KeyRingLoad, FilesThatAreNotKeyRingsAreNotLoaded) {
    const std::string good = KeyRingText("v1");
    const struct { const char* what; bool encrypted; std::string bytes; } cases[] = {
        {"a leading space", false, " " + good},
        {"a leading line end", false, "\n" + good},
        {"a byte-order mark", false, "\xEF\xBB\xBF" + good},
        {"an upper-case declaration", false, "<?XML" + good.substr(5)},
        {"another root element", false, "<?xml version=\"1.0\"?>\n<KeyRing><Page name=\"x\"/></KeyRing>\n"},
        {"no root element", false, "<?xml version=\"1.0\"?>\n<!-- nothing -->\n"},
        {"an XML syntax error", false, "<?xml version=\"1.0\"?>\n<TresnikData>\n  <Page name=\"x>\n"},
        {"an empty file", false, ""},
        {"a file of four bytes", false, "<?xm"},
        {"a plain key ring in an encrypted run", true, good},
        {"a file too short for a container", true, "0123456789"},
        {"a container of an empty text", true, std::string(16, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(Path("keys.xml"), c.bytes);
        doc_.Encrypted = c.encrypted;
        EXPECT_FALSE(doc_.Load(Path("keys.xml")));
        ExpectUnchanged();
    }
}

TEST_F(KeyRingLoad, AContainerLoadsOnlyInAnEncryptedRunWithItsPassphrase) {
    WriteContainer("keys.crp", "correct horse");
    EXPECT_FALSE(doc_.Load(Path("keys.crp")));  // a plain run
    ExpectUnchanged();
    doc_.Encrypted = true;
    doc_.FilePassphrase = "wrong horse";
    EXPECT_FALSE(doc_.Load(Path("keys.crp")));
    ExpectUnchanged();
    doc_.FilePassphrase = "correct horse";
    ASSERT_TRUE(doc_.Load(Path("keys.crp")));
    EXPECT_EQ(doc_.GetFileName(), Path("keys.crp"));
    EXPECT_EQ(doc_.FirstPage()->GetAttribute("name"), "sealed");
}

TEST_F(KeyRingLoad, FilesThatCannotBeOpenedAreNotLoaded) {
    std::filesystem::create_directory(Path("folder.xml"));
    for (const char* name : {"missing.xml", "folder.xml"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(doc_.Load(Path(name)));
        ExpectUnchanged();
    }
}

TEST_F(KeyRingLoad, APlainKeyRingLoadsWhateverItsExtension) {
    WriteFile(Path("keys.crp"), KeyRingText("plain"));
    ASSERT_TRUE(doc_.Load(Path("keys.crp")));
    EXPECT_EQ(doc_.FirstPage()->GetAttribute("name"), "plain");
    EXPECT_EQ(doc_.FirstPage()->GetAttribute("info"), "Mail & more");
}

}  // namespace
}  // namespace tn
