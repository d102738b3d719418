#include "inspect/redaction/redactor.h"

#include "inspect/check/finding.h"
#include "inspect/messages.h"
#include "inspect/redaction/text_rules.h"
#include "launcher/vocabulary/property_keys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <regex>

namespace rcp::inspect {
namespace {

constexpr Salt kSalt{1, 2};
const Identity kAnn{{"/home/ann"}, {"ann"}, {"desk7"}};

Redactor redactor() {
    return {kSalt, kAnn};
}

// With "*" for what was redacted.
std::string redacted(const std::string& text) {
    return std::regex_replace(redactor().redact(text), std::regex("<redacted:[0-9a-f]{6}>"), "*");
}

TEST(Redactor, TakesValuesOfSecretNames) {
    EXPECT_EQ(redacted("db.password=hunter2"), "db.password=*");
    EXPECT_EQ(redacted("db.password = my long phrase \n"), "db.password = * \n");
    EXPECT_EQ(redacted("db.password: hunter2"), "db.password: *");
    EXPECT_EQ(redacted("db.password hunter2"), "db.password *");
    EXPECT_EQ(redacted("#old.password=hunter2"), "#old.password=*");
    EXPECT_EQ(redacted("/etc/a.properties:12:api.key=abc"), "/etc/a.properties:12:api.key=*");
    EXPECT_EQ(redacted("db.password=one\\\n    two\nnext=3"), "db.password=*\nnext=3");
    EXPECT_EQ(redacted("-Dclient.secret=a b"), "-Dclient.secret=*");
    EXPECT_EQ(redacted("  19  -Dkey=a b    (rcplauncher.properties:3 vmarg.a)"),
              "  19  -Dkey=*    (rcplauncher.properties:3 vmarg.a)");
    EXPECT_EQ(redacted("login failed: password=abc def"), "login failed: password=*");
    EXPECT_EQ(redacted(R"({"token": "abc", "size": 1})"), R"({"token": "*", "size": 1})");
    EXPECT_EQ(redacted("<password>abc</password><size>1</size>"),
              "<password>*</password><size>1</size>");
    EXPECT_EQ(redacted("Cookie: a=b; c=d"), "Cookie: *");
    EXPECT_EQ(redacted("sent Authorization: Basic YWJj"), "sent Authorization: *");
    EXPECT_EQ(redacted("with Bearer abcdefgh1234 refused"), "with Bearer * refused");
}

TEST(Redactor, TakesQuotedNamesAndValues) {
    EXPECT_EQ(redacted(R"(-Djs={"pass":"one","key":"two","size":3})"),
              R"(-Djs={"pass":"*","key":"*","size":3})");
    EXPECT_EQ(redacted(R"(q.password="one\"two" behind)"), R"(q.password="*" behind)");
    EXPECT_EQ(redacted("<password type=\"x\">one</password>"), "<password type=\"x\">*</password>");
    EXPECT_EQ(redacted("Authorization: Digest username=\"one\", response=\"two\"\nnext"),
              "Authorization: *\nnext");
}

TEST(Redactor, TakesWhatStandsBehindASecretOption) {
    EXPECT_EQ(redacted("main arguments=\"/opt/x, -password, hunter two, -clean, \""),
              "main arguments=\"/opt/x, -password, *, -clean, \"");
    EXPECT_EQ(redacted("-password\nhunter two\n-clean\n"), "-password\n*\n-clean\n");
    EXPECT_EQ(redacted("java -Da=b --token abc -jar x"), "java -Da=b --token * -jar x");
    EXPECT_EQ(redacted("-Da=b -Dpw.token=x -Dsize=1"), "-Da=b -Dpw.token=* -Dsize=1");
    EXPECT_EQ(redacted("-password -clean"), "-password -clean");
}

TEST(Redactor, TakesTheValueOfTheKeyInTheRecordBefore) {
    EXPECT_EQ(redacted("ZYPRA0023I:   attrib = \"db.password\"\nZYPRA0024I:   value  = \"a\"b\"\n"),
              "ZYPRA0023I:   attrib = \"db.password\"\nZYPRA0024I:   value  = \"*\"\n");
    EXPECT_EQ(redacted("ZYPRA0126I:   key = \"api.key\"\nZYPRA0127I:   value  = \"ab\"\n"),
              "ZYPRA0126I:   key = \"api.key\"\nZYPRA0127I:   value  = \"*\"\n");
    EXPECT_EQ(redacted("ZYPRA0126I:   key = \"size\"\nZYPRA0127I:   value  = \"ab\"\n"),
              "ZYPRA0126I:   key = \"size\"\nZYPRA0127I:   value  = \"ab\"\n");
}

TEST(Redactor, TakesDefaultsOfPlaceholders) {
    EXPECT_EQ(redacted("-Dx=${env.DB_TOKEN,fallback}/y"), "-Dx=${env.DB_TOKEN,*}/y");
    EXPECT_EQ(redacted("-Dx=${env.SIZE,12}"), "-Dx=${env.SIZE,12}");
    EXPECT_EQ(redacted("db.password=${env.DB_PASSWORD}"), "db.password=${env.DB_PASSWORD}");
}

TEST(Redactor, TakesUserInfoOfUrls) {
    EXPECT_EQ(redacted("-Dproxy=http://joe:hunter2@proxy:8080/x"), "-Dproxy=http://*@proxy:8080/x");
    EXPECT_EQ(redacted("https://abc123@host/"), "https://*@host/");
    EXPECT_EQ(redacted("ftp://joe:hun/ter2@host"), "ftp://*@host");
    EXPECT_EQ(redacted("http://host:8080/picture@2x"), "http://host:8080/picture@2x");
    EXPECT_EQ(redacted("http://host/?size=1&token=abc&x=2"), "http://host/?size=1&token=*&x=2");
}

TEST(Redactor, TakesPemBlocks) {
    EXPECT_EQ(redacted("a\n-----BEGIN PRIVATE KEY-----\nMIIE\nabcd\n-----END PRIVATE KEY-----\nb"),
              "a\n*\nb");
    EXPECT_EQ(redacted("a -----BEGIN CERTIFICATE-----\nMIIE"), "a *");
}

TEST(Redactor, TakesOfAPemBlockWithoutEndItsKeyAlone) {
    EXPECT_EQ(redacted("!MESSAGE no -----BEGIN CERTIFICATE----- in /etc/x.pem\n!ENTRY next"),
              "!MESSAGE no * in /etc/x.pem\n!ENTRY next");
    EXPECT_EQ(redacted("# -----BEGIN PRIVATE KEY-----\n# MIIEvQIBADAN\n# abc=\nnext: 3"),
              "# *\nnext: 3");
}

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

TEST(Redactor, KnowsNoUserHomeOrHost) {
    EXPECT_EQ(redacted("/home/ann/work of ann on desk7, not annex, /home/annex"),
              "/home/<user>/work of <user> on <host>, not annex, /home/<user:" +
                  saltedDigest(kSalt, "annex") + ">");
    EXPECT_EQ(redacted("file:///home/ann"), "file:///home/<user>");
}

TEST(Redactor, LeavesAChangeOfAVariableReadable) {
    Redactor one = redactor();
    one.learn("TOKEN=hunter2");
    const std::string digest = "<redacted:" + saltedDigest(kSalt, "hunter2") + ">";
    EXPECT_EQ(one.redact("$TOKEN=(not set) becomes hunter2    (a:1)"),
              "$TOKEN=(not set) becomes " + digest + "    (a:1)");
    EXPECT_EQ(redacted("$TOKEN=(not set) becomes ab    (a:1)"), "$TOKEN=*    (a:1)");
}

TEST(Identity, HasNoWordsOfTheSystem) {
    setenv("USER", "vm", 1);
    setenv("LOGNAME", "eclipse", 1);
    setenv("HOME", "/home/vm/", 1);
    const Identity identity = identityOfThisProcess();
    EXPECT_THAT(identity.users, ::testing::Not(::testing::Contains("vm")));
    EXPECT_THAT(identity.users, ::testing::Not(::testing::Contains("eclipse")));
    EXPECT_THAT(identity.homes, ::testing::Contains("/home/vm"));
}

TEST(Redactor, OfADocumentTakesValuesByTheirNames) {
    Redactor one = redactor();
    Redactor::Json document = Redactor::Json::parse(R"({
        "command": "explain", "arguments": ["-password", "ab", "-clean"],
        "elements": [{"text": "--token"}, {"text": "cd", "rule": "the launcher's"},
                     {"text": "-Dx=hunter2"}],
        "environment": [{"name": "DB_TOKEN", "before": null, "after": "ef"}],
        "files": [{"path": "/home/ann/a", "entries": [
            {"key": "db.password", "value": "hunter2", "line": 3},
            {"key": "vmarg.token", "value": "-Dtoken=gh"},
            {"key": "size", "value": "ij"}]}],
        "placeholders": [{"name": "env.TOKEN,kl", "value": "kl"}]})");
    one.learnDocument(document);
    one.redactDocument(document);
    const std::string text =
        std::regex_replace(document.dump(), std::regex("<redacted:[0-9a-f]{6}>"), "*");
    EXPECT_EQ(text, Redactor::Json::parse(R"({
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
