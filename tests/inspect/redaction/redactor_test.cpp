#include "inspect/redaction/redactor.h"

#include "inspect/check/finding.h"
#include "inspect/messages.h"
#include "inspect/redaction/text_rules.h"
#include "launcher/vocabulary/property_keys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <regex>
#include <vector>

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
    EXPECT_EQ(redacted("vmarg.pw=-Dsize=a b    (a:1, used)"), "vmarg.pw=-Dsize=*    (a:1, used)");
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

TEST(Redactor, TakesAValueThatBeginsAsAnOptionDoes) {
    EXPECT_EQ(redacted("-password -x1y2"), "-password *");
    EXPECT_EQ(redacted("\"/opt/x, -password, -x1y2, -clean, \""),
              "\"/opt/x, -password, *, -clean, \"");
    for (const char* line : {"-token -Xmx128m", "-token -Da1=b", "-token --add-modules=ALL",
                             "-token -pb4l", "-token -rcp_old_pid"}) {
        EXPECT_EQ(redacted(line), line);
    }
}

TEST(Redactor, TakesTheNextArgumentOfANumberedList) {
    EXPECT_EQ(redacted("   9  -token    (argument 3)\n  10  java    (argument 4)\n  11  java\n"),
              "   9  -token    (argument 3)\n  10  *    (argument 4)\n  11  java\n");
    EXPECT_EQ(redacted("   4  -token\n        passed on (argument 3)\n   5  java\n        java\n"),
              "   4  -token\n        passed on (argument 3)\n   5  *\n        java\n");
    EXPECT_EQ(redacted("arg1=-token    (a:2, used)\narg2=java    (a:3, used)\n"),
              "arg1=-token    (a:2, used)\narg2=*    (a:3, used)\n");
    EXPECT_EQ(redacted("/a/b:12:arg1=-token\n/a/b:13:arg2=java\n"),
              "/a/b:12:arg1=-token\n/a/b:13:arg2=*\n");
    EXPECT_EQ(redacted("read the -token\njava is next\n"), "read the -token\njava is next\n");
}

TEST(Redactor, TakesValuesThatAFindingTells) {
    EXPECT_EQ(redacted(R"(x: "db.password" is "abc" in the user's copy, "def" in its master)"),
              R"(x: "db.password" is "*" in the user's copy, "*" in its master)");
    EXPECT_EQ(redacted(R"("db.password" is missing in the user's copy; its master has "abc" (a))"),
              R"("db.password" is missing in the user's copy; its master has "*" (a))");
    EXPECT_EQ(redacted(R"(the key is "db.password", the value "=abc")"),
              R"(the key is "db.password", the value "*")");
    EXPECT_EQ(redacted(R"(nothing looks at "db.password")"), R"(nothing looks at "db.password")");
}

TEST(Redactor, TakesUsersBehindTheirOption) {
    EXPECT_EQ(redacted("# curl -u joe:pw9 https://host"), "# curl -u * https://host");
    EXPECT_EQ(redacted("curl --user=joe:pw9 https://host"), "curl --user=* https://host");
    EXPECT_EQ(redacted("-u\njoe:pw9\n"), "-u\n*\n");
    EXPECT_EQ(redacted("docker run -u 1000:1000 x"), "docker run -u 1000:1000 x");
    EXPECT_EQ(redacted("sort -u file"), "sort -u file");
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
    EXPECT_EQ(redacted("-Dpassword=${env.SIZE,12}"), "-Dpassword=${env.SIZE,*}");
    EXPECT_EQ(redacted("db.password=${env.DB_PASSWORD}"), "db.password=${env.DB_PASSWORD}");
}

TEST(Redactor, TakesValuesOfPlaceholders) {
    EXPECT_EQ(redacted("${env.DB_PW} = a1!"), "${env.DB_PW} = *");
    EXPECT_EQ(redacted("${env.DB_PW,x} = x: DB_PW is not set, its default is used"),
              "${env.DB_PW,*} = *: DB_PW is not set, its default is used");
    EXPECT_EQ(redacted("${env.SIZE} = 12"), "${env.SIZE} = 12");
    EXPECT_EQ(redacted("Modified -Dx=${env.DB_PW} => -Dx=a1!"), "Modified -Dx=${env.DB_PW} => *");
}

TEST(Redactor, TakesUserInfoOfUrls) {
    EXPECT_EQ(redacted("-Dproxy=http://joe:hunter2@proxy:8080/x"), "-Dproxy=http://*@proxy:8080/x");
    EXPECT_EQ(redacted("https://abc123@host/"), "https://*@host/");
    EXPECT_EQ(redacted("ftp://joe:hun/ter2@host"), "ftp://*@host");
    EXPECT_EQ(redacted("http://host:8080/picture@2x"), "http://host:8080/picture@2x");
    EXPECT_EQ(redacted("http://host/?size=1&token=abc&x=2"), "http://host/?size=1&token=*&x=2");
}

TEST(Redactor, TakesUserInfoOfOtherShapes) {
    EXPECT_EQ(redacted("jdbc:oracle:thin:scott/tiger@//db:1521/x"),
              "jdbc:oracle:thin:*@//db:1521/x");
    EXPECT_EQ(redacted("jdbc:oracle:thin:@//db:1521/x"), "jdbc:oracle:thin:@//db:1521/x");
    EXPECT_EQ(redacted("proxy=//joe:hunter2@host"), "proxy=//*@host");
    EXPECT_EQ(redacted("http://joe:my long pw@host/x"), "http://*@host/x");
    EXPECT_EQ(redacted("-Dproxy=joe:pw9@host:80"), "-Dproxy=*@host:80");
    for (const char* line :
         {"see http://host:80 and ask joe@example.org", "reference:file:plugins/a.jar@4:start",
          "mailto:joe@example.org", "at java.base@17.0.1/java.lang.Thread.run(Thread.java:840)",
          "a.jar@1:start, b.jar@2:start", "// ask joe@example.org", "git@host:joe/x.git",
          "java.lang.Object@1a2b", "http://host: ask joe@example.org"}) {
        EXPECT_EQ(redacted(line), line);
    }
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

TEST(Redactor, TakesAKeyWithoutItsBeginning) {
    EXPECT_EQ(redacted("log\nMIIEvQIBADANBgkq\nabc=\n-----END PRIVATE KEY-----\nb"),
              "log\n*\n-----END PRIVATE KEY-----\nb");
    EXPECT_EQ(redacted("of MIIEvQ\\nabc==\\n-----END PRIVATE KEY----- b"),
              "of *-----END PRIVATE KEY----- b");
    EXPECT_EQ(redacted("x=MIIEvQIBADANBgkqhkiG9w0BAQEFAASC y"), "x=* y");
}

TEST(Redactor, KnowsAKeyWhoseLinesArePropertiesOfTheirOwn) {
    Redactor one = redactor();
    one.learn(
        "cert.1=-----BEGIN PRIVATE KEY-----\ncert.2=abcdefgh12345678+/\n"
        "cert.3=ijklmnop12345678==\ncert.4=-----END PRIVATE KEY-----\n");
    EXPECT_EQ(one.redact("-Dx=abcdefgh12345678+/").find("-Dx=<redacted:"), 0U);
    EXPECT_EQ(one.redact("-Dx=ijklmnop12345678==").find("-Dx=<redacted:"), 0U);
    EXPECT_EQ(redacted("c.1=-----BEGIN PRIVATE KEY-----\nc.2=abcdefgh12345678+/\nsize=12"),
              "c.1=*\nsize=12");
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

TEST(Redactor, LeavesNothingOfAValueOfWhichAPartIsKnown) {
    Redactor one = redactor();
    one.learn("db.password=hunter2hunter2");
    for (const char* text :
         {"password=hunter2hunter2-2026", "$TOKEN=(not set) becomes hunter2hunter2-2026",
          "password=${env.X}hunter2hunter2 of 2026"}) {
        const std::string rest = one.redact(text);
        EXPECT_TRUE(rest.ends_with('>')) << rest;
        EXPECT_EQ(rest.find("2026"), std::string::npos) << rest;
    }
    Redactor::Json document = Redactor::Json::parse(
        R"({"entries":[{"key":"a.password","value":"${env.DB_PW}-2026","effective":"b1!-2026"}]})");
    one.redactDocument(document);
    EXPECT_EQ(document.dump().find("2026"), std::string::npos) << document;
}

TEST(Redactor, LeavesItsOwnSentencesAboutASecretName) {
    for (const char* line : {"-Da.password is a key", "a.password is a key", "API_TOKEN is not set",
                             "API_TOKEN is removed", "-token is not set\n"}) {
        EXPECT_EQ(redacted(line), line);
    }
    EXPECT_EQ(redacted("-token is"), "-token *");
    EXPECT_EQ(redacted("a.password is a keyring"), "a.password *");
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

TEST(Redactor, KnowsAHostInAnyLetterCase) {
    EXPECT_EQ(redacted("on DESK7.example.org, Desk7 and desk77"),
              "on <host>.example.org, <host> and desk77");
}

TEST(Redactor, KnowsHomesInOtherPlaces) {
    const std::string joe = "<user:" + saltedDigest(kSalt, "joe") + ">";
    for (const char* homes : {"/export/home/", "/var/home/", "/usr/home/", "/Users/"}) {
        EXPECT_EQ(redacted(std::string(homes) + "joe/x"), homes + joe + "/x");
    }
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

TEST(Redactor, LeavesAChangeOfAVariableReadable) {
    Redactor one = redactor();
    one.learn("TOKEN=hunter2");
    const std::string digest = "<redacted:" + saltedDigest(kSalt, "hunter2") + ">";
    EXPECT_EQ(one.redact("$TOKEN=(not set) becomes hunter2    (a:1)"),
              "$TOKEN=(not set) becomes " + digest + "    (a:1)");
    EXPECT_EQ(redacted("$TOKEN=(not set) becomes ab    (a:1)"), "$TOKEN=*    (a:1)");
}

TEST(Identity, HasTheHomeAsItIsAndAsItIsReached) {
    const std::string folder = ::testing::TempDir() + "rcp-home-XXXXXX";
    std::vector<char> name(folder.begin(), folder.end());
    name.push_back('\0');
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    const std::filesystem::path home = std::filesystem::canonical(name.data());
    const std::filesystem::path link = home / "link";
    std::filesystem::create_directory_symlink(home, link);
    setenv("HOME", link.c_str(), 1);
    EXPECT_THAT(identityOfThisProcess().homes,
                ::testing::IsSupersetOf({home.string(), link.string()}));
    std::filesystem::remove_all(home);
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

// With "*" for what was redacted.
std::string redactedDocument(const char* text) {
    Redactor one = redactor();
    Redactor::Json document = Redactor::Json::parse(text);
    one.learnDocument(document);
    one.redactDocument(document);
    return std::regex_replace(document.dump(), std::regex("<redacted:[0-9a-f]{6}>"), "*");
}

TEST(Redactor, OfADocumentKeepsEveryArgument) {
    EXPECT_EQ(redactedDocument(R"({"arguments":["-clean","","-x",""]})"),
              R"({"arguments":["-clean","","-x",""]})");
    EXPECT_EQ(redactedDocument(R"({"arguments":["-Dpassword=abcd","-token","efgh","-clean"]})"),
              R"({"arguments":["-Dpassword=*","-token","*","-clean"]})");
    EXPECT_EQ(redactedDocument(R"({"entries":[{"key":"arg1","value":"-token","effective":"-token"},
                  {"key":"arg2","value":"ab","effective":"ab"}]})"),
              R"({"entries":[{"key":"arg1","value":"-token","effective":"-token"},)"
              R"({"key":"arg2","value":"*","effective":"*"}]})");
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

TEST(Redactor, OfADocumentTakesArgumentsWhole) {
    EXPECT_EQ(redactedDocument(R"({"arguments":["-Dpassword=a\nb","-u","j:p"],"elements":[
                  {"text":"-token"},{"text":"-x1y2"},{"text":"-u"},{"text":"j:p"}]})"),
              R"({"arguments":["-Dpassword=*","-u","*"],"elements":[)"
              R"({"text":"-token"},{"text":"*"},{"text":"-u"},{"text":"*"}]})");
}

// A value that is too short, or too ordinary, to be looked for is known by where it was put.
TEST(Redactor, KnowsWhatASecretPlaceholderBecame) {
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
