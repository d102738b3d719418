// Secrets in every place a value can come from, looked for in every byte that rcpinspect writes.
#include "tests/inspect/explain_fixture.h"
#include "tests/inspect/paths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace rcp::inspect::test {
namespace {

// One more secret, with nothing about it that a rule could know it by.
std::string plant(std::vector<std::string>& planted) {
    static constexpr const char* kSyllables[] = {"bra", "dim", "fel", "gor", "hux", "jap"};
    std::string secret;
    for (std::size_t i = 0, rest = planted.size() + 7; i < 4; ++i, rest /= 2) {
        secret += kSyllables[(rest + i) % std::size(kSyllables)];
    }
    planted.push_back(secret + std::to_string(planted.size()));
    return planted.back();
}

// The same of five letters, which is looked for in its own place alone.
std::string plantOrdinary(std::vector<std::string>& planted) {
    constexpr std::string_view kBegin = "bdfghjklmnpr";
    constexpr std::string_view kMiddle = "vwxz";
    const std::size_t i = planted.size();
    std::string secret{kBegin[i % kBegin.size()], 'u', kMiddle[i / kBegin.size() % kMiddle.size()],
                       'o', 'q'};
    planted.push_back(secret);
    return secret;
}

class PlantedSecrets : public ExplainTest {
  protected:
    void SetUp() override {
        plantInInstallation();
        plantInUsersArea();
        plantInEnvironment();
        arguments_ = {"-config",
                      "planted",
                      "-vmargs",
                      "-Dargument.password=" + next() + " " + next(),
                      "-token",
                      next(),
                      "-Durl=https://joe:" + next() + "@host/?size=1&access_token=" + next(),
                      "-Dheader=Authorization: Basic " + next()};
    }

    std::string next() { return isOrdinary_ ? plantOrdinary(planted_) : plant(planted_); }

    void plantInInstallation() {
        append(kProperties,
               "db.password=" + next() + "\napi.key = " + next() + "\nsession.cookie:" + next() +
                   "\nservice.passwd " + next() + "\nenv.set.SERVICE_TOKEN=" + next() +
                   "\nvmarg.db=-Ddb.password=" + next() + "\n-Dproxy.credentials=" + next() +
                   "\ntwo.secret=one\\\n    " + next() + "\nunread.auth=\"" + next() + "\"\n" +
                   "#old.password=" + next() + "\n# see http://joe:" + next() + "@old.host/\n" +
                   "# -----BEGIN PRIVATE KEY-----\n# " + next() + "\n# " + next() +
                   "\n# -----END PRIVATE KEY-----\n" + "-Dpem=-----BEGIN PRIVATE KEY-----\\\\n" +
                   next() + "\\\\n-----END PRIVATE KEY-----\n");
        append(kProperties, "config.planted.1=-vmargs\nconfig.planted.2=-Dextension.secret=" +
                                next() + "\nconfig.other.1=-password\nconfig.other.2=" + next() +
                                "\nvmarg.known=-Dplaceholder=${env.PLANTED_TOKEN," + next() + "}" +
                                "\nvmarg.plain=-Dx.passphrase=${env.PLANTED_PLAIN," + next() + "}" +
                                "\nvmarg.variable=-Dvariable=${env.PLANTED_PASSWORD}" +
                                "\nrcpinspect.redact=iban, badge.number\naccount.iban=" + next() +
                                "\nvmarg.badge=-Dstaff.badgeNumber=" + next() + "\n");
        append(kJvmFile, "vmarg.jvm=-Djvm.auth=" + next() + "\n# jvm.apikey=" + next() + "\n");
        // The launcher takes the second line for a key, of which a word would be an ordinary one.
        append(kProperties, "crlf.secret=one\\\r\n    " + plant(planted_) + "\r\n");
        append(kMaster, "master.secret=" + next() + "\n");
    }

    void plantInUsersArea() {
        folder_.write(area(".config/rcpinstall.properties"),
                      "vmarg.q=-Dq.password\\=" + next() + "\nvmarg.r=-Dr.password\\u003d" +
                          next() + "\nvmarg.t=-Dt.password\\=ab\\\"" + next() + "\nuser.cookie=" +
                          next() + "\nvmarg.user=-Duser.credential=" + next() + "\n");
        folder_.write(area(".config/args.properties"),
                      "argc=7\narg0=/opt/x\narg1=-password\narg2=" + next() +
                          "\narg3=-Dc.passwd\\=plain\\:" + next() + "\narg4=-Dd.token\\=\\u00e4" +
                          next() + "\narg5=-De.secret\\=back\\\\" + next() +
                          "\narg6=-Df.password\\=" + next() + "\n");
        folder_.write(area("logs/rcplauncher.log"),
                      "ZYPRA0030I: rcplauncher main arguments=\"/opt/x, -password, " + next() +
                          ", -Dlog.token=" + next() + ", \"\n" +
                          "ZYPRA0023I:   attrib = \"log.secret\"\nZYPRA0024I:   value  = \"" +
                          next() + "\"\nZYPRA0046E: \"/opt\" with password=" + next() + "\n");
        folder_.write(area(".metadata/.log"),
                      "!SESSION 2026-01-31 12:00:00.000 ----------\n-password\n" + next() +
                          "\n\n!ENTRY org.bundle 4 0 2026-01-31 12:00:01.000\n" +
                          "!MESSAGE login failed with password=" + next() + "\n!STACK 0\n" +
                          plantInLines() + "java.io.IOException: http://joe:" + next() +
                          "@host: Cookie: a=" + next() + "\n");
    }

    // One that a later line gives away, and one whose beginning is known.
    std::string plantInLines() {
        const std::string later = plant(planted_);
        const std::string known = plant(planted_);
        const std::string rest = plant(planted_);
        return "found " + later + "\nat token=" + later + "\nat token=" + known +
               "\nat password=" + known + "-" + rest + "\n";
    }

    void plantInEnvironment() {
        variables_ = {"PLANTED_PASSWORD=" + next(), "GITHUB_TOKEN=" + next(),
                      "JAVA_TOOL_OPTIONS=-Dagent.password=" + next() + " -Xint",
                      "PATH_WITH=http://joe:" + next() + "@proxy"};
    }

    // All that it writes, errors and pages included.
    [[nodiscard]] std::string told(const Words& command) const {
        const std::string page = folder_.narrow("page.html");  // or archive
        std::filesystem::remove(page);
        Words words{"/bin/sh", "-c", "exec \"$@\" 2>&1", "sh", seen(INSPECT_PROGRAM)};
        for (const std::string& word : command) {
            words.push_back(word == "PAGE" ? page : word);
        }
        words.insert(words.end(), {"--install", installation(), "--"});
        words.insert(words.end(), arguments_.begin(), arguments_.end());
        Program program(words, launchEnvironment());
        const std::string output = program.rest();
        const int status = program.wait();
        EXPECT_TRUE(status >= 0 && status < 64) << output;
        return output + (folder_.has("page.html") ? folder_.read("page.html") : std::string());
    }

    // The secrets in it.
    [[nodiscard]] std::set<std::string> leaksOf(const std::string& text) const {
        std::set<std::string> leaks;
        for (const std::string& secret : planted_) {
            if (text.find(secret) != std::string::npos) {
                leaks.insert(secret);
            }
        }
        return leaks;
    }

    void expectNoneIn(const Words& command) const {
        const std::string text = told(command);
        EXPECT_GT(text.size(), 40U);
        EXPECT_THAT(leaksOf(text), ::testing::IsEmpty()) << command[0] << "\n" << text;
        EXPECT_FALSE(std::regex_search(text, std::regex("\\bann\\b"))) << command[0] << "\n"
                                                                       << text;
        EXPECT_EQ(text.find(folder_.narrow("home")), std::string::npos) << command[0];
    }

    std::vector<std::string> planted_;
    Words arguments_;
    bool isOrdinary_ = false;
};

class PlantedWords : public PlantedSecrets {
  protected:
    PlantedWords() { isOrdinary_ = true; }
};

const std::vector<Words> kTexts{{"doctor"},
                                {"explain"},
                                {"explain", "--all"},
                                {"check", "--all"},
                                {"config"},
                                {"config", "--files"},
                                {"status"},
                                {"why", "-token"},
                                {"why", "db.password"},
                                {"why", "-Ddb"},
                                {"why", "GITHUB_TOKEN"},
                                {"why", "PLANTED_PASSWORD"}};

Words with(Words words, const Words& more) {
    words.insert(words.end(), more.begin(), more.end());
    return words;
}

TEST_F(PlantedSecrets, ShowWithoutRedaction) {
    std::set<std::string> shown;
    for (const Words& command : kTexts) {
        shown.merge(leaksOf(told(command)));
    }
    // Of logs what ended the launch and the errors are told, of the environment what a launch reads.
    EXPECT_GE(shown.size(), 35U);
    EXPECT_GE(planted_.size(), 40U);
    const auto page = leaksOf(told({"explain", "--format", "html", "PAGE", "--show-secrets"}));
    EXPECT_GE(page.size(), 20U);
}

TEST_F(PlantedSecrets, AreInNoText) {
    for (const Words& command : kTexts) {
        expectNoneIn(with(command, {"--redact"}));
    }
}

TEST_F(PlantedWords, AreInNoText) {
    for (const Words& command : kTexts) {
        expectNoneIn(with(command, {"--redact"}));
    }
}

TEST_F(PlantedSecrets, AreInNoDocument) {
    for (const char* command : {"doctor", "explain", "check", "config", "status"}) {
        expectNoneIn({command, "--redact", "--format", "json"});
    }
    expectNoneIn({"why", "-token", "--redact", "--format", "json"});
    expectNoneIn({"check", "--redact", "--format", "sarif"});
}

TEST_F(PlantedWords, AreInNoDocument) {
    for (const char* command : {"doctor", "explain", "check", "config", "status"}) {
        expectNoneIn({command, "--redact", "--format", "json"});
    }
    expectNoneIn({"why", "-token", "--redact", "--format", "json"});
    expectNoneIn({"check", "--redact", "--format", "sarif"});
}

TEST_F(PlantedSecrets, AreInNoPage) {
    for (const char* command : {"explain", "check"}) {
        expectNoneIn({command, "--format", "html", "PAGE"});
    }
}

TEST_F(PlantedWords, AreInNoPage) {
    for (const char* command : {"explain", "check"}) {
        expectNoneIn({command, "--format", "html", "PAGE"});
    }
}

TEST_F(PlantedSecrets, AreInNoReport) {
    expectNoneIn({"report", "-o", "PAGE"});
    EXPECT_THAT(leaksOf(told({"report", "-o", "PAGE", "--show-secrets"})),
                ::testing::SizeIs(::testing::Ge(38U)));
}

TEST_F(PlantedWords, AreInNoReport) {
    expectNoneIn({"report", "-o", "PAGE"});
    EXPECT_THAT(leaksOf(told({"report", "-o", "PAGE", "--show-secrets"})),
                ::testing::SizeIs(::testing::Ge(38U)));
}

TEST_F(PlantedSecrets, AreInNoDifference) {
    const std::string older = folder_.narrow("older");
    std::filesystem::copy(installation(), older, std::filesystem::copy_options::recursive);
    append("older/rcp/rcplauncher.properties",
           "differs.password=" + next() + "\nvmarg.db=-Ddb.secret=" + next() + "\n");
    EXPECT_THAT(leaksOf(told({"diff", "--with", older})), ::testing::Not(::testing::IsEmpty()));
    expectNoneIn({"diff", "--with", older, "--redact"});
    expectNoneIn({"diff", "--with", older, "--redact", "--format", "json"});
    expectNoneIn({"diff", "--with", older, "--format", "html", "PAGE"});
}

TEST_F(PlantedSecrets, LeaveAListOfWhatWasTaken) {
    const std::string text = told({"config", "--redact"});
    const std::string list = text.substr(text.find("\nRedacted:\n"));
    EXPECT_TRUE(std::regex_search(list, std::regex("\ndb\\.password [0-9a-f]{6}, \\d+ times?\n")))
        << list;
    const Json told = Json::parse(this->told({"config", "--redact", "--format", "json"}));
    EXPECT_GT(told["redacted"].size(), 10U);
    const Json plain = Json::parse(this->told({"config", "--format", "json"}));
    EXPECT_FALSE(plain.contains("redacted"));
}

}  // namespace
}  // namespace rcp::inspect::test
