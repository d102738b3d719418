#include "inspect/redaction/bare_secrets.h"

#include "tests/inspect/redaction/redactor_fixture.h"

#include <gtest/gtest.h>

namespace rcp::inspect {
namespace {

TEST(BareSecrets, TakesUserInfoOfUrls) {
    EXPECT_EQ(redacted("-Dproxy=http://joe:hunter2@proxy:8080/x"), "-Dproxy=http://*@proxy:8080/x");
    EXPECT_EQ(redacted("https://abc123@host/"), "https://*@host/");
    EXPECT_EQ(redacted("ftp://joe:hun/ter2@host"), "ftp://*@host");
    EXPECT_EQ(redacted("http://host:8080/picture@2x"), "http://host:8080/picture@2x");
    EXPECT_EQ(redacted("http://host/?size=1&token=abc&x=2"), "http://host/?size=1&token=*&x=2");
}

TEST(BareSecrets, TakesUserInfoOfOtherShapes) {
    EXPECT_EQ(redacted("jdbc:oracle:thin:scott/tiger@//db:1521/x"),
              "jdbc:oracle:thin:*@//db:1521/x");
    EXPECT_EQ(redacted("jdbc:oracle:thin:@//db:1521/x"), "jdbc:oracle:thin:@//db:1521/x");
    EXPECT_EQ(redacted("proxy=//joe:hunter2@host"), "proxy=//*@host");
    EXPECT_EQ(redacted("http://joe:my long pw@host/x"), "http://*@host/x");
    EXPECT_EQ(redacted("http://joe:12 34@host/x"), "http://*@host/x");
    EXPECT_EQ(redacted("-Dproxy=joe:pw9@host:80"), "-Dproxy=*@host:80");
    for (const char* line :
         {"see http://host:80 and ask joe@example.org", "reference:file:plugins/a.jar@4:start",
          "mailto:joe@example.org", "at java.base@17.0.1/java.lang.Thread.run(Thread.java:840)",
          "a.jar@1:start, b.jar@2:start", "// ask joe@example.org", "git@host:joe/x.git",
          "java.lang.Object@1a2b", "http://host: ask joe@example.org",
          "http://host:80 joe@example.org", "http://host:80/x 12@example.org"}) {
        EXPECT_EQ(redacted(line), line);
    }
}

TEST(BareSecrets, TakesPemBlocks) {
    EXPECT_EQ(redacted("a\n-----BEGIN PRIVATE KEY-----\nMIIE\nabcd\n-----END PRIVATE KEY-----\nb"),
              "a\n*\nb");
    EXPECT_EQ(redacted("a -----BEGIN CERTIFICATE-----\nMIIE"), "a *");
}

TEST(BareSecrets, TakesOfAPemBlockWithoutEndItsKeyAlone) {
    EXPECT_EQ(redacted("!MESSAGE no -----BEGIN CERTIFICATE----- in /etc/x.pem\n!ENTRY next"),
              "!MESSAGE no * in /etc/x.pem\n!ENTRY next");
    EXPECT_EQ(redacted("# -----BEGIN PRIVATE KEY-----\n# MIIEvQIBADAN\n# abc=\nnext: 3"),
              "# *\nnext: 3");
}

TEST(BareSecrets, TakesAKeyWithoutItsBeginning) {
    EXPECT_EQ(redacted("log\nMIIEvQIBADANBgkq\nabc=\n-----END PRIVATE KEY-----\nb"),
              "log\n*\n-----END PRIVATE KEY-----\nb");
    EXPECT_EQ(redacted("of MIIEvQ\\nabc==\\n-----END PRIVATE KEY----- b"),
              "of *-----END PRIVATE KEY----- b");
    EXPECT_EQ(redacted("x=MIIEvQIBADANBgkqhkiG9w0BAQEFAASC y"), "x=* y");
}

TEST(BareSecrets, KnowsAKeyWhoseLinesArePropertiesOfTheirOwn) {
    Redactor one = redactor();
    one.learn(
        "cert.1=-----BEGIN PRIVATE KEY-----\ncert.2=abcdefgh12345678+/\n"
        "cert.3=ijklmnop12345678==\ncert.4=-----END PRIVATE KEY-----\n");
    EXPECT_EQ(one.redact("-Dx=abcdefgh12345678+/").find("-Dx=<redacted:"), 0U);
    EXPECT_EQ(one.redact("-Dx=ijklmnop12345678==").find("-Dx=<redacted:"), 0U);
    EXPECT_EQ(redacted("c.1=-----BEGIN PRIVATE KEY-----\nc.2=abcdefgh12345678+/\nsize=12"),
              "c.1=*\nsize=12");
}

}  // namespace
}  // namespace rcp::inspect
