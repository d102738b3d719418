#include "inspect/redaction/redactor.h"

#include "inspect/check/finding.h"
#include "inspect/messages.h"
#include "launcher/vocabulary/property_keys.h"
#include "tests/inspect/redaction/redactor_fixture.h"

#include <gtest/gtest.h>

namespace rcp::inspect {
namespace {

// A value is long, and what is looked at for each of its characters must not be.
TEST(Redactor, IsLinearInTheLengthOfALine) {
    const std::string blanks(1U << 20U, ' ');
    EXPECT_EQ(redactor().redact(blanks).size(), blanks.size());
    std::string entries;
    for (int i = 0; i < 100'000; ++i) {
        entries += "a=b, value: ";
    }
    EXPECT_EQ(redactor().redact(entries), entries);
}

TEST(Redactor, LeavesWhatIsNotSecret) {
    for (const char* text : {"keyboard=us", "monkey=see", "javax.net.ssl.keyStore=/etc/store.jks",
                             "password.policy=strict", "auth.required=true", "db.password=",
                             "nothing reads the key: x", "-Xmx128m", "mail me@example.org",
                             "a@b://c", "jdbc:x://host:5432/db", "-----BEGINNING",
                             "the tokens are many", "author=joe", "/opt/home/joe"}) {
        EXPECT_EQ(redacted(text), text);
    }
}

TEST(Redactor, LeavesTheSentencesOfTheProgram) {
    for (const FindingRule& rule : findingRules()) {
        const std::string line = std::string("  3: error ") + rule.code + " " + rule.name + ": x";
        EXPECT_EQ(redacted(line), line);
        EXPECT_EQ(redacted(rule.meaning), rule.meaning);
        EXPECT_EQ(redacted(rule.remedy), rule.remedy);
    }
    for (const MessageRecord& message : messages()) {
        const std::string record = message.id + ": " + message.text;
        EXPECT_EQ(redacted(record), record);
        EXPECT_EQ(redacted(message.remedy), message.remedy);
    }
    for (const PropertyKey& known : propertyKeys()) {
        EXPECT_EQ(redacted(known.usage), known.usage);
    }
}

TEST(Redactor, KnowsAValueAgainUnderAnyName) {
    Redactor one = redactor();
    one.learn("db.password=hunter2\nurl=http://joe:geheim42@host");
    const std::string text = one.redact("found hunter2 and xgeheim42x; hunter2s stays");
    EXPECT_EQ(text.find("found <redacted:"), 0U) << text;
    EXPECT_EQ(text.find("geheim42"), std::string::npos) << text;
    EXPECT_NE(text.find("hunter2s stays"), std::string::npos) << text;
}

// Nor must all those be looked at that begin as a value does.
TEST(Redactor, TellsManyValuesApartThatBeginAlike) {
    constexpr int kMany = 200'000;
    const auto value = [](int number) { return "secretvalue" + std::to_string(number); };
    Redactor one = redactor();
    std::string text;
    for (int i = 0; i < kMany; ++i) {
        one.learn("password", value(i));
        text += value(i) + "\n";
    }
    EXPECT_EQ(one.redact(text).find("secretvalue"), std::string::npos);
    EXPECT_EQ(one.redact(value(4711) + "x"),
              "<redacted:" + saltedDigest(kSalt, value(4711)) + ">x");
}

TEST(Redactor, LeavesNothingOfAValueOfWhichAPartIsKnown) {
    Redactor one = redactor();
    one.learn("db.password=hunter2hunter2");
    for (const char* text :
         {"password=hunter2hunter2-2026", "$TOKEN=(not set) becomes hunter2hunter2-2026",
          "password=${env.X}hunter2hunter2 of 2026", "${env.DB_PW} = hunter2hunter2-2026",
          "${env.DB_PW} = 2026-hunter2hunter2", "${env.DB_PW,2026} = 2026-hunter2hunter2",
          "Modified -Dx=${env.DB_PW} => -Dx=hunter2hunter2-2026"}) {
        const std::string rest = one.redact(text);
        EXPECT_TRUE(rest.ends_with('>')) << rest;
        EXPECT_EQ(rest.find("2026"), std::string::npos) << rest;
    }
    EXPECT_EQ(starred(one.redact("${env.DB_PW} = hunter2hunter2")), "${env.DB_PW} = *");
    EXPECT_EQ(starred(one.redact("Modified -Dx=${env.DB_PW} => -Dx=hunter2hunter2")),
              "Modified -Dx=${env.DB_PW} => -Dx=*");
}

TEST(Redactor, ShowsThatValuesAreEqual) {
    Redactor one = redactor();
    const std::string text = one.redact("a.password=hunter2\nb.token=hunter2\nc.key=other12");
    const std::string digest = "<redacted:" + saltedDigest(kSalt, "hunter2") + ">";
    EXPECT_EQ(text, "a.password=" + digest + "\nb.token=" + digest +
                        "\nc.key=<redacted:" + saltedDigest(kSalt, "other12") + ">");
    EXPECT_EQ(one.redactions().dump(),
              R"([{"name":"a.password","digest":")" + saltedDigest(kSalt, "hunter2") +
                  R"(","count":1},{"name":"b.token","digest":")" + saltedDigest(kSalt, "hunter2") +
                  R"(","count":1},{"name":"c.key","digest":")" + saltedDigest(kSalt, "other12") +
                  R"(","count":1}])");
}

TEST(Redactor, TakesAnOrdinaryWordInItsOwnPlaceAlone) {
    Redactor one = redactor();
    one.learn("a.password=eclipse\nb.password=true\nc.password=1234\nd.password=Workspace");
    const char* const text = "eclipse is true of java-17 and 1234 in the workspace";
    EXPECT_EQ(one.redact(text), text);
    EXPECT_EQ(redacted("a.password=eclipse"), "a.password=*");
    EXPECT_EQ(redacted("b.password=true"), "b.password=*");
    EXPECT_EQ(redacted("auth.mode=true"), "auth.mode=true");
}

TEST(Redactor, LeavesThePlaceholderThatASecretIsMadeOf) {
    Redactor one = redactor();
    one.learn("vmarg.pw", "-Dapp.pw=${env.DB_PW}");
    one.learn("vmarg.token", "-Dapp.size=abcd1");
    EXPECT_EQ(one.redact("vmarg.pw=-Dapp.pw=${env.DB_PW}"), "vmarg.pw=-Dapp.pw=${env.DB_PW}");
    EXPECT_EQ(one.redact("abcd1"), "<redacted:" + saltedDigest(kSalt, "abcd1") + ">");
    EXPECT_EQ(redactedDocument(R"({"key":"vmarg.pw","value":"-Dapp.pw=${env.DB_PW}"})"),
              R"({"key":"vmarg.pw","value":"-Dapp.pw=${env.DB_PW}"})");
    EXPECT_EQ(redactedDocument(R"({"key":"vmarg.pw","value":"-Dapp.size=ab"})"),
              R"({"key":"vmarg.pw","value":"-Dapp.size=*"})");
}

}  // namespace
}  // namespace rcp::inspect
