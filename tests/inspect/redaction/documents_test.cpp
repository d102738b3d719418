// Documents of which a redactor takes values by their names and places.
#include "tests/inspect/redaction/redactor_fixture.h"

#include <gtest/gtest.h>

namespace rcp::inspect {
namespace {

TEST(RedactedDocument, KeepsEveryArgument) {
    EXPECT_EQ(redactedDocument(R"({"arguments":["-clean","","-x",""]})"),
              R"({"arguments":["-clean","","-x",""]})");
    EXPECT_EQ(redactedDocument(R"({"arguments":["-Dpassword=abcd","-token","efgh","-clean"]})"),
              R"({"arguments":["-Dpassword=*","-token","*","-clean"]})");
    EXPECT_EQ(redactedDocument(R"({"entries":[{"key":"arg1","value":"-token","effective":"-token"},
                  {"key":"arg2","value":"ab","effective":"ab"}]})"),
              R"({"entries":[{"key":"arg1","value":"-token","effective":"-token"},)"
              R"({"key":"arg2","value":"*","effective":"*"}]})");
}

TEST(RedactedDocument, TakesArgumentsWhole) {
    EXPECT_EQ(redactedDocument(R"({"arguments":["-Dpassword=a\nb","-u","j:p"],"elements":[
                  {"text":"-token"},{"text":"-x1y2"},{"text":"-u"},{"text":"j:p"}]})"),
              R"({"arguments":["-Dpassword=*","-u","*"],"elements":[)"
              R"({"text":"-token"},{"text":"*"},{"text":"-u"},{"text":"*"}]})");
}

TEST(RedactedDocument, TakesWhatStandsBehindAQuoteOrABlankInAnArgument) {
    EXPECT_EQ(redactedDocument(R"({"arguments":["-Dpassword=\"ab12\"cd34","-Dx"],"elements":[
                  {"text":"-Dx.ann.token='ab12' cd34"},{"text":"-Dtoken[0]=ab12    (cd34"},
                  {"text":"-Dtoken=${env.NO}"}],"value":"--token ab12 --size=3"})"),
              R"({"arguments":["-Dpassword=\"*","-Dx"],"elements":[)"
              R"({"text":"-Dx.<user>.token='*"},{"text":"-Dtoken[0]=*"},)"
              R"({"text":"-Dtoken=${env.NO}"}],"value":"--token * --size=3"})");
    Redactor one = redactor();
    one.learnDocument({{"arguments", {"-Dpassword='ab12' cd34", "-u", "joe:pw9"}}});
    EXPECT_EQ(starred(one.redact("main arguments=joe:pw9, -Dpassword='ab12' cd34")),
              "main arguments=*, -Dpassword='*");
}

// A value that is too short, or too ordinary, to be looked for is known by where it was put.
TEST(RedactedDocument, KnowsWhatASecretPlaceholderBecame) {
    constexpr const char* kDocument = R"({"elements":[
        {"text":"-Dx=a1!/y","source":{"value":"-Dx=${env.DB_PW}/y"},
         "placeholders":[{"after":"-Dx=a1!/y","name":"env.DB_PW","value":"a1!"}]}],
        "entries":[{"key":"vmarg.x","value":"-Dx=${env.DB_PW}/y","effective":"-Dx=a1!/y"},
                   {"key":"z","value":"-Dz=${env.SIZE}","effective":"-Dz=a1!"}]})";
    EXPECT_EQ(redactedDocument(kDocument),
              R"({"elements":[{"text":"-Dx=*/y","source":{"value":"-Dx=${env.DB_PW}/y"},)"
              R"("placeholders":[{"after":"-Dx=*/y","name":"env.DB_PW","value":"*"}]}],)"
              R"("entries":[{"key":"vmarg.x","value":"-Dx=${env.DB_PW}/y","effective":"-Dx=*/y"},)"
              R"({"key":"z","value":"-Dz=${env.SIZE}","effective":"-Dz=a1!"}]})");
    Redactor one = redactor();
    one.learnDocument(Redactor::Json::parse(kDocument));
    const std::string digest = saltedDigest(kSalt, "a1!");
    EXPECT_EQ(one.redact("  12  -Dx=a1!/y    (a:1)"),
              "  12  -Dx=<redacted:" + digest + ">/y    (a:1)");
}

// What is beside the placeholder is a part of the secret.
TEST(RedactedDocument, TakesAValueWholeOfWhichAPartIsKnown) {
    for (const char* value : {"${env.DB_PW}-2026", "2026-${env.DB_PW}", "2026 -Dtoken=${env.DB_PW}",
                              "http://joe:pw9@host/2026"}) {
        std::string effective = value;
        if (const std::size_t at = effective.find("${env.DB_PW}"); at != std::string::npos) {
            effective.replace(at, std::string_view("${env.DB_PW}").size(), "b1!");
        }
        const Redactor::Json entry{
            {"key", "a.password"}, {"value", value}, {"effective", effective}};
        EXPECT_EQ(redactedDocument(entry.dump().c_str()),
                  R"({"key":"a.password","value":"*","effective":"*"})")
            << value;
    }
    Redactor one = redactor();
    one.learnDocument({{"key", "a.password"}, {"value", "http://joe:geheim42@host"}});
    EXPECT_EQ(starred(one.redact("found geheim42")), "found *");
}

std::string markOf(const char* value) {
    return "<redacted:" + saltedDigest(kSalt, value) + ">";
}

// Wherever it is shown it has one digest, and the list tells of no other.
TEST(RedactedDocument, TakesAValueWholeThatIsMadePartlyOfASecretPlaceholder) {
    Redactor one = redactor();
    Redactor::Json document = Redactor::Json::parse(R"({"entries":[
        {"key":"a.password","value":"hunter-${env.DB_PW}","effective":"hunter-b1!"},
        {"key":"vmarg.pw","value":"-Dx=fox-${env.DB_PW}","effective":"-Dx=fox-b1!"},
        {"key":"arg1","value":"-token","effective":"-token"},
        {"key":"arg2","value":"crow-${env.DB_PW}","effective":"crow-b1!"}],
        "elements":[
        {"text":"-Dx=fox-b1!","source":{"key":"vmarg.pw","value":"-Dx=fox-${env.DB_PW}"},
         "placeholders":[{"after":"-Dx=fox-b1!","name":"env.DB_PW"}]},
        {"text":"-Dmy.password=owl-b1!",
         "source":{"key":"vmarg.y","value":"-Dmy.password=owl-${env.DB_PW}"}},
        {"text":"-u"},{"text":"joe:elk-b1!",
         "source":{"key":"config.a.2","value":"joe:elk-${env.DB_PW}"}},
        {"text":"-Durl=http://joe:elk-b1!@host/",
         "source":{"key":"vmarg.z","value":"-Durl=http://joe:elk-${env.DB_PW}@host/"}}]})");
    one.learnDocument(document);
    one.redactDocument(document);
    const std::string hunter = markOf("hunter-b1!");
    const std::string fox = markOf("fox-b1!");
    const std::string crow = markOf("crow-b1!");
    const std::string owl = markOf("owl-b1!");
    const std::string elk = markOf("joe:elk-b1!");
    const auto& entries = document["entries"];
    EXPECT_EQ(entries[0]["effective"], hunter);
    EXPECT_EQ(entries[1]["effective"], "-Dx=" + fox);
    EXPECT_EQ(entries[3]["effective"], crow);
    const auto& elements = document["elements"];
    EXPECT_EQ(elements[0]["text"], "-Dx=" + fox);
    EXPECT_EQ(elements[0]["placeholders"][0]["after"], "-Dx=" + fox);
    EXPECT_EQ(elements[1]["text"], "-Dmy.password=" + owl);
    EXPECT_EQ(elements[3]["text"], elk);
    EXPECT_EQ(elements[4]["text"], "-Durl=http://" + elk + "@host/");
    EXPECT_EQ(one.redact("found hunter-b1! fox-b1!, crow-b1! owl-b1!"),
              "found " + hunter + " " + fox + ", " + crow + " " + owl);
    const std::string shown = document.dump() + hunter + fox + crow + owl;
    for (const auto& told : one.redactions()) {
        EXPECT_NE(shown.find("<redacted:" + told["digest"].get<std::string>()), std::string::npos)
            << told;
    }
}

TEST(RedactedDocument, TakesValuesByTheirNames) {
    EXPECT_EQ(redactedDocument(R"({
        "command": "explain", "arguments": ["-password", "ab", "-clean"],
        "elements": [{"text": "--token"}, {"text": "cd", "rule": "the launcher's"},
                     {"text": "-Dx=hunter2"}],
        "environment": [{"name": "DB_TOKEN", "before": null, "after": "ef"}],
        "files": [{"path": "/home/ann/a", "entries": [
            {"key": "db.password", "value": "hunter2", "line": 3},
            {"key": "vmarg.token", "value": "-Dtoken=gh"},
            {"key": "size", "value": "ij"}]}],
        "placeholders": [{"name": "env.TOKEN,kl", "value": "kl"}]})"),
              Redactor::Json::parse(R"({
        "command": "explain", "arguments": ["-password", "*", "-clean"],
        "elements": [{"text": "--token"}, {"text": "*", "rule": "the launcher's"},
                     {"text": "-Dx=*"}],
        "environment": [{"name": "DB_TOKEN", "before": null, "after": "*"}],
        "files": [{"path": "/home/<user>/a", "entries": [
            {"key": "db.password", "value": "*", "line": 3},
            {"key": "vmarg.token", "value": "-Dtoken=*"},
            {"key": "size", "value": "ij"}]}],
        "placeholders": [{"name": "env.TOKEN,*", "value": "*"}]})")
                  .dump());
}

}  // namespace
}  // namespace rcp::inspect
