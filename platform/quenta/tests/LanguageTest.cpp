#include "FakeScene.h"
#include "QuentaTestSupport.h"

#include <quenta/ScriptValue.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace {

struct PrintCase {
    const char* script;
    const char* printed;
};

TEST(QuentaLanguage, LiteralsAndExpressionsPrintAsScriptText)
{
    const PrintCase cases[] = {
        {"print 42", "42\n"},
        {"print(-7 + 10)", "3\n"},
        {"print 2.5", "2.5\n"},
        {"print(1 + 0.5)", "1.5\n"},
        {"print(0.1)", "0.1\n"},
        {"print \"a \\\"q\\\" \\\\ b\"", "a \"q\" \\ b\n"},
        {"print #World", "#World\n"},
        {"print 160t", "160t\n"},
        {"print [1, 2.5, -3]", "[1.0,2.5,-3.0]\n"},
        {"print [1, 2]", "[1.0,2.0]\n"},
        {"print quat(0, 0, 0.70710677, 0.70710677)", "quat(0.0,0.0,0.70710677,0.70710677)\n"},
        {"print angleaxis(1.5, [0,0,1])", "angleaxis(1.5,[0.0,0.0,1.0])\n"},
        {"print(TRUE)", "true\n"},
        {"print(3 == 3.0)", "true\n"},
        {"print(\"a\" != \"A\")", "true\n"},
        {"print($)", "$\n"},
        {"print($'Tea Pot')", "$'Tea Pot'\n"},
        {"x = 5\nX += 2\nprint x", "7\n"},
        {"-- a comment\n\n   print 1 -- trailing", "1\n"},
    };
    for (const PrintCase& c : cases) {
        RunResult r = RunQuenta(c.script);
        EXPECT_EQ(0, r.status) << c.script << ": " << r.text;
        EXPECT_EQ(c.printed, r.text) << c.script;
    }
}

TEST(QuentaLanguage, ErrorsStopTheScriptAndSayWhy)
{
    const PrintCase cases[] = {
        {"print \"open", "unterminated string"},
        {"print 12abc", "malformed number"},
        {"print 99999999999", "integer too large"},
        {"print(nosuch)", "undefined variable: nosuch"},
        {"assert(1 == 2, \"one is not two\")", "assertion failed: one is not two"},
        {"print(1 +)", "unexpected"},
        {"print [1]", "2 or 3 components"},
        {"x = 2147483647\nx += 1", "integer overflow"},
        {"print 1\nbogus(\nprint 2", "unexpected end of line"},
        {"print 1 ; print 2", "unexpected character ';'"},
    };
    for (const PrintCase& c : cases) {
        RunResult r = RunQuenta(c.script);
        EXPECT_EQ(1, r.status) << c.script;
        EXPECT_NE(std::string::npos, r.text.find(c.printed)) << c.script << " gave: " << r.text;
    }
}

TEST(QuentaLanguage, FloatsWriteTheShortestTextThatReadsBack)
{
    const float samples[] = {0.1f, 1.0f / 3.0f, 123456.789f, 1e-7f, -2.5e10f, 16777217.0f, 3.4028235e38f};
    for (float f : samples) {
        std::string text = quenta::ShortestFloatText(f);
        EXPECT_EQ(f, std::strtof(text.c_str(), nullptr)) << text;
        RunResult r = RunQuenta("assert([" + text + ",0,0] == [" + text + ",0,0])");
        EXPECT_EQ(0, r.status) << text << ": " << r.text;
    }
    EXPECT_EQ("0.1", quenta::ShortestFloatText(0.1f));
}

TEST(QuentaLanguage, NumbersReadTheSameUnderACommaLocale)
{
    // The process locale must not change how "2.5" reads.
    if (std::setlocale(LC_NUMERIC, "German_Germany.1252") == nullptr) {
        std::setlocale(LC_NUMERIC, "de_DE");
    }
    RunResult r = RunQuenta("assert(2.5 == 5 - 2.5)");
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(0, r.status) << r.text;
}

TEST(QuentaLanguage, PublishedInterfacesAreCalledByNameWithConvertedArguments)
{
    FakeScene scene;
    quenta::QuentaSetHost(&scene);
    RunResult r = RunQuenta("StatusPanel.SetVisible(false)\n"
                            "print(statusPanel.isVisible())\n"
                            "cmdPanel.SetRollupThreshold(60)\n"
                            "print(cmdPanel.GetRollupThreshold())");
    EXPECT_EQ(0, r.status) << r.text;
    EXPECT_EQ("false\n60\n", r.text);
    EXPECT_FALSE(scene.statusPanelVisible);
    EXPECT_EQ(60, scene.rollupThreshold);

    r = RunQuenta("cmdPanel.noSuchThing(1)");
    EXPECT_EQ(1, r.status);
    EXPECT_NE(std::string::npos, r.text.find("no such function: cmdPanel.noSuchThing")) << r.text;
    quenta::QuentaSetHost(nullptr);
}

TEST(QuentaLanguage, KivExceptionFromAnotherModuleBecomesAScriptError)
{
    // FakeScene lives in the test program; the throw crosses into the
    // engine's DLL and is caught there.
    FakeScene scene;
    quenta::QuentaSetHost(&scene);
    RunResult r = RunQuenta("cmdPanel.SetRollupThreshold(-1)\nprint \"not reached\"");
    EXPECT_EQ(1, r.status);
    EXPECT_NE(std::string::npos, r.text.find("threshold must not be negative")) << r.text;
    EXPECT_EQ(std::string::npos, r.text.find("not reached"));
    EXPECT_EQ(30, scene.rollupThreshold);
    quenta::QuentaSetHost(nullptr);
}

TEST(QuentaLanguage, TheCommandFormTakesKeywordArgumentsAsACallWithParenthesesDoes)
{
    FakeScene scene;
    quenta::QuentaSetHost(&scene);
    const struct {
        const char* line;
        std::vector<std::string> keywords;
    } cases[] = {
        {"selectMore $Box01 name:\"Copy\" isSelected:true", {"name=Copy", "isSelected=true"}},
        {"selectMore($Box01, name:\"Copy\", isSelected:true)", {"name=Copy", "isSelected=true"}},
        {"selectMore $Box01", {}},
    };
    for (const auto& c : cases) {
        scene.lastKeywords = {"unset"};
        RunResult r = RunQuenta(c.line);
        EXPECT_EQ(0, r.status) << c.line << ": " << r.text;
        EXPECT_EQ(c.keywords, scene.lastKeywords) << c.line;
    }
    quenta::QuentaSetHost(nullptr);
}

// The editor's slots as the application publishes them: read and assigned
// by a 1-based index, their materials named, renamed and put on nodes.  An
// index's '[' must touch its array; "print [1, 2]" above stays a point.
TEST(QuentaLanguage, PublishedArraysAreIndexedAndTheirMaterialsUsedAsValues)
{
    FakeScene scene;
    scene.slots[0] = scene.AddMaterial("Standard", "1 - Default");
    scene.slots[1] = scene.AddMaterial("Standard", "2 - Default");
    quenta::QuentaSetHost(&scene);
    const PrintCase cases[] = {
        {"print zirodMaterials[1]", "zirodMaterials[1]\n"},
        {"print zirodMaterials[1 + 1].name", "2 - Default\n"},
        {"print zirodMaterials[3]", "undefined\n"},
        {"print(zirodMaterials[1] == zirodMaterials[2])", "false\n"},
        {"slotMtl = zirodMaterials[2]\nslotMtl.name = \"Red\"\nprint zirodMaterials[2].name", "Red\n"},
        {"zirodMaterials[1].name = \"Blue\"\nprint(zirodMaterials[1].name)", "Blue\n"},
        {"zirodMaterials[3] = zirodMaterials[1]\nprint(zirodMaterials[3] == zirodMaterials[1])", "true\n"},
        {"$Box01.material = zirodMaterials[2]\nprint $Box01.material.name", "Red\n"},
        {"zirodMaterials[4] = TestMaterial(name:\"Glass\")\nprint zirodMaterials[4]", "zirodMaterials[4]\n"},
        {"currentMaterialLibrary[\"Lib\"] = zirodMaterials[4]\nprint currentMaterialLibrary[\"Lib\"].name", "Lib\n"},
    };
    for (const PrintCase& c : cases) {
        RunResult r = RunQuenta(c.script);
        EXPECT_EQ(0, r.status) << c.script << ": " << r.text;
        EXPECT_EQ(c.printed, r.text) << c.script;
    }
    EXPECT_EQ(scene.slots[0], scene.slots[2]) << "one material in two slots";

    const PrintCase errors[] = {
        {"print zirodMaterials[25]", "an index from 1 to 24"},
        {"zirodMaterials[0] = zirodMaterials[1]", "an index from 1 to 24"},
        {"zirodMaterials[5] = 3", "a material expected"},
        {"notAnArray = 3\nprint notAnArray[1]", "only an array has elements"},
        {"notAnArray = 3\nnotAnArray[1] = 2", "only an array's elements can be assigned"},
        {"noSuchArray[1] = 2", "undefined variable: noSuchArray"},
        {"$Box01[1] = 2", "no such track: $Box01"},
        {"$Box01 = 2", "a node cannot be assigned"},
    };
    for (const PrintCase& c : errors) {
        RunResult r = RunQuenta(c.script);
        EXPECT_EQ(1, r.status) << c.script;
        EXPECT_NE(std::string::npos, r.text.find(c.printed)) << c.script << ": " << r.text;
    }
    quenta::QuentaSetHost(nullptr);
}

TEST(QuentaLanguage, ProgramRunsSwallowErrors)
{
    std::string error;
    EXPECT_FALSE(quenta::RunScript(" vMaterialED.fOpen() ", "program", error));
    EXPECT_EQ("undefined variable: vMaterialED", error);
    EXPECT_FALSE(quenta::RunScript("print(nosuchglobal)", "program", error));
    EXPECT_EQ("undefined variable: nosuchglobal", error);
}

} // namespace
