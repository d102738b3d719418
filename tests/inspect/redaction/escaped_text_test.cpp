// Secrets in the form in which they stand in property files.
#include "inspect/redaction/escaped_text.h"

#include "tests/inspect/redaction/redactor_fixture.h"

#include <gtest/gtest.h>

namespace rcp::inspect {
namespace {

TEST(EscapedText, IsPlainWithThePlacesOfItsCharacters) {
    const PlainText plain = plainText("a\\=\\u003Ab\\\r\n  c\\u0020\\");
    EXPECT_EQ(plain.text, "a=:bc\\u0020");
    EXPECT_EQ(plain.places, (std::vector<std::size_t>{0, 1, 3, 9, 15, 16, 17, 18, 19, 20, 21, 23}));
}

TEST(EscapedText, TakesValuesBehindAnEscapedSeparator) {
    EXPECT_EQ(redacted("arg4=-Dc.passwd\\=plain\\:Pw\\!5678"), "arg4=-Dc.passwd\\=*");
    EXPECT_EQ(redacted("arg6=-De.secret\\=back\\\\slash77\n"), "arg6=-De.secret\\=*\n");
    EXPECT_EQ(redacted("arg7=-Df.password\\=home"), "arg7=-Df.password\\=*");
    EXPECT_EQ(redacted("vmarg.r=-Dr.password\\u003dEscU66"), "vmarg.r=-Dr.password\\u003d*");
    EXPECT_EQ(redacted("vmarg.s=-Ds.password\\=a\\u000ab\\u0022c\\u0020d\nsize=1"),
              "vmarg.s=-Ds.password\\=*\nsize=1");
    EXPECT_EQ(redacted("vmarg.t=-Dt.token\\=one\\\r\n    two\r\nsize=1"),
              "vmarg.t=-Dt.token\\=*\r\nsize=1");
    EXPECT_EQ(redacted("arg8=-Dsize\\=12"), "arg8=-Dsize\\=12");
}

TEST(EscapedText, HasWhatTheOtherRulesKnowToo) {
    EXPECT_EQ(redacted("arg1=-Dproxy\\=joe\\:pw9@host\\:80"), "arg1=-Dproxy\\=*@host\\:80");
    EXPECT_EQ(redacted("body {\\\"password\\\": \\\"one\\\", \\\"size\\\": 3}"),
              "body {\\\"password\\\": \\\"*\\\", \\\"size\\\": 3}");
}

TEST(EscapedText, OfAKnownValueIsFoundAndHasTheSameDigest) {
    Redactor one(kSalt, {});
    one.learn("db.password", "plain:Pw!5678");
    EXPECT_EQ(one.redact("x plain\\:Pw\\!5678 y"), one.redact("x plain:Pw!5678 y"));
    EXPECT_EQ(one.redact("plain:Pw!5678"),
              "<redacted:" + saltedDigest(kSalt, "plain:Pw!5678") + ">");
}

TEST(EscapedText, TellsTheValueThatIsMeant) {
    Redactor one(kSalt, {});
    one.learn("#vmarg.x=-Da.password\\=b\\:9876");
    EXPECT_EQ(one.redact("found b:9876"), "found " + one.redact("b\\:9876"));
    EXPECT_EQ(one.redact("found b:9876").find("found <redacted:"), 0U);
}

// What its line seems to end with is a part of the value that is read.
TEST(EscapedText, OfAnEntryIsTakenAsItIsRead) {
    for (const char* value :
         {R"(ab\"cd)", R"(ab"c\d)", R"(ab\ -cd)", R"(ab,\ cd)", R"("ab" c\d)", R"("ab" cd)",
          R"(a\"b)", R"(ab\u0022cd)", R"(ab\ncd)", R"(a\ud83d\ude00"c\d)", R"(ab" -\\cd)"}) {
        for (const char* front :
             {"vmarg.a=-Da.password\\=", "#vmarg.a = -Da.password=",
              "  vmarg.a: -D\\u0061.password=", "arg1 -Da.password=", "a.password="}) {
            Redactor one = redactor();
            const std::string entry = std::string(front) + value;
            one.learnFile("x=1\n" + entry + "\ny=2\n");
            EXPECT_EQ(starred(one.redact("/a:2:" + entry + "\n/a:3:y=2")),
                      "/a:2:" + std::string(front) + (*value == '"' ? "\"*" : "*") + "\n/a:3:y=2");
        }
    }
}

TEST(EscapedText, OfAnEntryOfSeveralLinesIsTakenInEach) {
    Redactor one = redactor();
    one.learnFile("vmarg.a=-Da.password=abc1\"\\\n   -cde\\\"f2\ny=2\n");
    const std::string text =
        one.redact("/a:2:vmarg.a=-Da.password=abc1\"\\\n/a:3:   -cde\\\"f2\n/a:4:y=2");
    EXPECT_EQ(text.find("abc1"), std::string::npos) << text;
    EXPECT_EQ(text.find("cde"), std::string::npos) << text;
    EXPECT_EQ(text.find("f2"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("\n/a:4:y=2")) << text;
}

TEST(EscapedText, OfAnEntryHasTheDigestOfWhatIsRead) {
    Redactor one = redactor();
    one.learnFile("vmarg.a=-Da.password\\=ab\\\"cd\nvmarg.b=-Db.url\\=ftp://joe\\:p\\w9@host/x\n");
    EXPECT_EQ(one.redact("found ab\\\"cd"),
              "found <redacted:" + saltedDigest(kSalt, "ab\"cd") + ">");
    EXPECT_EQ(one.redact("vmarg.b=-Db.url\\=ftp://joe\\:p\\w9@host/x"),
              "vmarg.b=-Db.url\\=ftp://<redacted:" + saltedDigest(kSalt, "joe:pw9") + ">@host/x");
}

TEST(EscapedText, OfAnEntryGoesOnBehindALineFeedOfAnySystem) {
    EXPECT_EQ(redacted("two.secret=one\\\r\nrest\r\nsize=1"), "two.secret=*\r\nsize=1");
}

}  // namespace
}  // namespace rcp::inspect
