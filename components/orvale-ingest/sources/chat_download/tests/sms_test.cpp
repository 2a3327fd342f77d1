/*
 * Tests read_sms_backup, the reader for the backup app's XML, together with address normalisation,
 * contact-name recording, detection, and opening from a loose file, a zip or a folder. Most cases
 * wrap a few elements in backup's header and root, read them, and compare describe's lines: one
 * for each thread and one for each message. That way ids, senders, seconds, kinds and texts are
 * checked together. describe also asserts that no thread has a title and no message is marked
 * edited or unsent. The last tests follow a backup from detection through
 * build_chat_download_conversation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "download_fixtures.hpp"
#include "orvale-ingest/testing/zip_builder.hpp"

namespace orvale::ingest {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// A backup as the app writes it, around the given elements.
std::string backup(std::string_view elements) {
  // The declaration, comment and stylesheet instruction ahead of the root make every case pass the
  // scanner over such markup. The root's count of 3 matches few cases, and the expected outputs
  // never depend on it.
  return "<?xml version='1.0' encoding='UTF-8' standalone='yes' ?>\n"
         "<!--File Created By SMS Backup & Restore v10.20.002 on 01/02/2024 10:11:12-->\n"
         "<?xml-stylesheet type=\"text/xsl\" href=\"sms.xsl\"?>\n<smses count=\"3\" backup_set=\"x\">\n" +
         std::string(elements) + "\n</smses>\n";
}

std::string kind_name(MessageKind kind) {
  switch (kind) {
    case MessageKind::text: return "text";
    case MessageKind::image: return "image";
    case MessageKind::attachment: return "attachment";
    case MessageKind::voice: return "voice";
  }
  // Reached only for a value outside the four named enumerators. It gives the function a return
  // value on every path.
  return "?";
}

// Each thread as "key kind", then each of its messages as "  id sender sent_at kind |text|".
Lines describe(const ChatDownload& download) {
  Lines lines;
  for (const ChatThread& t : download.threads) {
    std::string participants;
    // Participants are joined with single spaces and no leading space, giving "[111 222]".
    for (const std::string& p : t.participants) participants += (participants.empty() ? "" : " ") + p;
    lines.push_back(t.id + " " + std::string(thread_kind_name(t.kind)) + " [" + participants + "]");
    EXPECT_FALSE(t.title) << t.id;
    for (const ChatMessage& m : t.messages) {
      lines.push_back("  " + m.id + " " + m.sender + " " + std::to_string(m.sent_at) + " " + kind_name(m.kind) + " |" +
                      m.text + "|");
      EXPECT_FALSE(m.edited || m.unsent) << m.id;
    }
  }
  return lines;
}

// Wraps the elements as a full backup, reads it and renders the result in describe's line format.
Lines read(std::string_view elements) { return describe(read_sms_backup(backup(elements))); }

struct Case {
  const char* what;
  const char* elements;
  Lines lines;
};

void run(const Case& c) { EXPECT_EQ(read(c.elements), c.lines) << c.what; }

// The cases expect digits only once an address holds an ASCII digit and no "@". With a country
// code only the last ten digits stay: "+1 (555) 010-0123" holds eleven digits and keeps ten, and
// "+44 7700 900123" holds twelve and also keeps ten. An address with "@", or one without ASCII
// digits, is lower-cased whole, with surrounding white space trimmed. Digits from other scripts
// count as letters.
TEST(NormalizeSmsAddress, Cases) {
  const struct {
    std::string_view address;
    std::string_view normalized;
  } cases[] = {
      {"+1 (555) 010-0123", "5550100123"},
      {"5550100123", "5550100123"},
      {" 555-0100 ", "5550100"},
      {"+44 7700 900123", "7700900123"},
      {"Ann@Example.ORG ", "ann@example.org"},
      {"12@Short", "12@short"},
      {"AMAZON", "amazon"},
      {"\u00C9COLE", "\u00E9cole"},
      {"\u0661\u0662\u0663", "\u0661\u0662\u0663"},  // digits of other scripts are no ASCII digits
      {"Bank 24", "24"},
      {"   ", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(normalize_sms_address(c.address), c.normalized) << c.address;
}

TEST(SmsBackup, TextMessages) {
  // sent_at is the millisecond date divided by 1000 and rounded down: 1700000001999 gives
  // 1700000001, and -1500 gives -2. The message id keeps the date as read. type 1 has the
  // normalised address as its sender and type 2 has "me"; any other type, including " 1" with its
  // space, skips the element. A date such as " +1500&#10;" is accepted once references are decoded
  // and white space is trimmed.
  const Case cases[] = {
      {"received and sent",
       R"(<sms protocol="0" address="+1 (555) 010-0123" date="1700000000000" type="1" body="hi" read="1" />
          <sms address="5550100123" date="1700000001999" type="2" body="hello back" />)",
       {"5550100123 direct [5550100123]", "  1700000000000 5550100123 1700000000 text |hi|",
        "  1700000001999 me 1700000001 text |hello back|"}},
      {"types other than 1 and 2, or none, are skipped",
       R"(<sms address="1" date="1" type="3" body="draft"/><sms address="1" date="2" type="" body="x"/>
          <sms address="1" date="3" body="x"/><sms address="1" date="4" type=" 1" body="x"/>
          <sms address="1" date="5" type="1" body="kept"/>)",
       {"1 direct [1]", "  5 1 0 text |kept|"}},
      {"the first attribute of a name decides", R"(<sms address="1" date="5" type="1" type="2" body="x"/>)",
       {"1 direct [1]", "  5 1 0 text |x|"}},
      {"dates: missing, empty, null, not decimal and too large are skipped; white space is trimmed",
       R"(<sms address="1" type="1" body="no date"/><sms address="1" date="" type="1"/>
          <sms address="1" date="null" type="1"/><sms address="1" date="1.5e3" type="1"/>
          <sms address="1" date="99999999999999999999" type="1"/><sms address="1" date="0x10" type="1"/>
          <sms address="1" date=" +1500&#10;" type="1" body="padded"/>)",
       {"1 direct [1]", "  1500 1 1 text |padded|"}},
      {"a negative date", R"(<sms address="1" date="-1500" type="1" body="old"/>)",
       {"1 direct [1]", "  -1500 1 -2 text |old|"}},
      {"bodies: missing, empty and null give empty texts; texts are normalised and trimmed",
       R"(<sms address="1" date="1" type="1"/><sms address="1" date="2" type="1" body=""/>
          <sms address="1" date="3" type="1" body="null"/>
          <sms address="1" date="4" type="1" body="  a&#13;&#10;b&#xD;c e&#x301; &#x200E; "/>)",
       {"1 direct [1]", "  1 1 0 text ||", "  2 1 0 text ||", "  3 1 0 text ||", "  4 1 0 text |a\nb\nc \u00E9|"}},
      {"addresses: missing, empty and null are skipped; white space only is the empty address",
       R"(<sms date="1" type="1" body="a"/><sms address="" date="2" type="1" body="b"/>
          <sms address="null" date="3" type="1" body="c"/><sms address="  " date="4" type="1" body="d"/>)",
       {" direct []", "  4  0 text |d|"}},
      {"e-mail addresses stay whole, lower-cased; names without digits are lower-cased",
       R"(<sms address="Ann@Example.org" date="1" type="1" body="a"/><sms address="AMAZON" date="2" type="1" body="b"/>)",
       {"amazon direct [amazon]", "  2 amazon 0 text |b|", "ann@example.org direct [ann@example.org]",
        "  1 ann@example.org 0 text |a|"}},
      {"references in every value", R"(<sms address="&#43;1 555 010 0123" date="&#49;0" type="&#49;" body="&lt;3 &#55357;&#56832; &amp;lt;"/>)",
       {"5550100123 direct [5550100123]", "  10 5550100123 0 text |<3 \U0001F600 &lt;|"}},
      {"end tags are no messages", R"(<sms address="1" date="1" type="1" body="a"></sms>)",
       {"1 direct [1]", "  1 1 0 text |a|"}},
      {"other elements are passed over", R"(<call number="1" date="1" type="1"/><SMS address="1" date="1" type="1"/>)", {}},
  };
  for (const Case& c : cases) run(c);
}

TEST(SmsBackup, MessageIds) {
  // A message id is the normalised date text. When a thread already has that id, ".1", ".2" and so
  // on are appended, counting within the thread. So "+100" reads as 100 and becomes "100.3" in
  // thread 1, while thread 2 starts again at plain "100". A negative date takes its suffix the
  // same way: "-1.1".
  const Case cases[] = {
      {"equal dates in one thread count up; another thread starts again",
       R"(<sms address="1" date="100" type="1" body="a"/><sms address="1" date="100" type="2" body="b"/>
          <sms address="2" date="100" type="1" body="c"/><sms address="1" date="100" type="1" body="d"/>
          <sms address="1" date="+100" type="1" body="e"/>)",
       {"1 direct [1]", "  100 1 0 text |a|", "  100.1 me 0 text |b|", "  100.2 1 0 text |d|", "  100.3 1 0 text |e|",
        "2 direct [2]", "  100 2 0 text |c|"}},
      {"a negative date repeated", R"(<sms address="1" date="-1" type="1" body="a"/><sms address="1" date="-1" type="1" body="b"/>)",
       {"1 direct [1]", "  -1 1 -1 text |a|", "  -1.1 1 -1 text |b|"}},
  };
  for (const Case& c : cases) run(c);
}

TEST(SmsBackup, MultimediaMessages) {
  // The address attribute splits on "~". Each piece is normalised, and repeats and empty pieces
  // are dropped. The thread id joins the remaining addresses with commas in sorted order, and more
  // than one address makes a group thread. For a received message the sender is the last type-137
  // addr that is among the participants. Otherwise it falls back to the first address as written:
  // for "222~111" that is 222, not the sorted first. Any image part makes the kind image, and any
  // other non-text, non-smil part makes it an attachment. Text parts are trimmed and joined with
  // line feeds. A skipped or unfinished mms carries its inner elements with it.
  const Case cases[] = {
      {"a received group message: repeats and empties dropped, sender from addr 137",
       R"(<mms date="1700000000000" msg_box="1" address="+1 555 010 0123~5550100999~5550100123~ ~">
            <parts>
              <part seq="-1" ct="application/smil" text="&lt;smil&gt;&lt;/smil&gt;"/>
              <part seq="0" ct="text/plain" text="see you"/>
            </parts>
            <addrs><addr address="5550100999" type="137" charset="106"/><addr address="5550100123" type="151"/></addrs>
          </mms>)",
       {"5550100123,5550100999 group [5550100123 5550100999]", "  1700000000000 5550100999 1700000000 text |see you|"}},
      {"an addr 137 outside the participants gives the first participant",
       R"(<mms date="5" msg_box="1" address="222~111"><part ct="text/plain" text="x"/><addr address="999" type="137"/></mms>)",
       {"111,222 group [111 222]", "  5 222 0 text |x|"}},
      {"a later addr 137 replaces an earlier one; one without an address clears it",
       R"(<mms date="5" msg_box="1" address="222~111"><addr address="111" type="137"/><addr type="137"/><part ct="text/plain" text="x"/></mms>
          <mms date="6" msg_box="1" address="222~111"><addr address="222" type="137"/><addr address="111" type="137"/><part ct="text/plain" text="y"/></mms>)",
       {"111,222 group [111 222]", "  5 222 0 text |x|", "  6 111 0 text |y|"}},
      {"a sent message is the user's",
       R"(<mms date="5" msg_box="2" address="111"><addr address="111" type="137"/><part ct="text/plain" text="x"/></mms>)",
       {"111 direct [111]", "  5 me 0 text |x|"}},
      {"smil and blank text only: no message",
       R"(<mms date="5" msg_box="1" address="111"><part ct="application/smil" text="x"/><part ct="text/plain" text=" &#10; "/></mms>)",
       {}},
      {"an image and no text", R"(<mms date="5" msg_box="1" address="111"><part ct="image/jpeg" data="/9j/4AAQ"/></mms>)",
       {"111 direct [111]", "  5 111 0 image ||"}},
      {"a video is an attachment; an image among attachments wins",
       R"(<mms date="5" msg_box="1" address="111"><part ct="video/mp4" data="AAAA"/><part ct="text/plain" text="clip"/></mms>
          <mms date="6" msg_box="1" address="111"><part ct="text/x-vCard"/><part ct="IMAGE/PNG"/></mms>
          <mms date="7" msg_box="1" address="111"><part ct="img"/></mms>)",
       {"111 direct [111]", "  5 111 0 attachment |clip|", "  6 111 0 image ||", "  7 111 0 attachment ||"}},
      {"texts joined with line feeds; content types in any case; parts without a type ignored",
       R"(<mms date="5" msg_box="1" address="111"><part ct="TEXT/PLAIN" text=" one "/><part text="lost"/>
            <part ct="null" text="lost"/><part ct="text/plain"/><part ct="text/plain" text="two&#13;"/></mms>)",
       {"111 direct [111]", "  5 111 0 text |one\ntwo|"}},
      {"message boxes other than 1 and 2, bad dates and no address are skipped with their parts",
       R"(<mms date="5" msg_box="3" address="111"><sms address="9" date="1" type="1" body="inside"/><part ct="image/png"/></mms>
          <mms date="x" msg_box="1" address="111"><part ct="image/png"/></mms>
          <mms date="6" msg_box="1" address="~ ~"><part ct="image/png"/></mms>
          <mms date="7" msg_box="1"><part ct="image/png"/></mms>
          <sms address="111" date="8" type="1" body="after"/>)",
       {"111 direct [111]", "  8 111 0 text |after|"}},
      {"elements of other names inside an MMS are passed over",
       R"(<mms date="5" msg_box="1" address="111"><sms address="9" date="1" type="1" body="inside"/><mms date="6" msg_box="1" address="9">
            <part ct="text/plain" text="a"/></mms><part ct="text/plain" text="outside"/>)",
       {"111 direct [111]", "  5 111 0 text |a|"}},
      {"an MMS without its end tag takes the parts to the end of the file",
       R"(<mms date="5" msg_box="1" address="111"><part ct="text/plain" text="a"/><part ct="text/plain" text="b"/>)",
       {"111 direct [111]", "  5 111 0 text |a\nb|"}},
      {"base64 data holding markup is passed over",
       R"(<mms date="5" msg_box="1" address="111"><part ct="image/gif" data="R0lG</mms><sms>"/><part ct="text/plain" text="after data"/></mms>)",
       {"111 direct [111]", "  5 111 0 image |after data|"}},
      {"an MMS and a text message of one number share its thread",
       R"(<sms address="+15550100123" date="1" type="1" body="a"/><mms date="2" msg_box="2" address="(555) 010-0123"><part ct="text/plain" text="b"/></mms>)",
       {"5550100123 direct [5550100123]", "  1 5550100123 0 text |a|", "  2 me 0 text |b|"}},
  };
  for (const Case& c : cases) run(c);
}

using Names = std::vector<std::pair<std::string, std::string>>;

Names names_of(std::string_view elements) {
  const ChatDownload d = read_sms_backup(backup(elements));
  // The names are copied out in the table's own iteration order. The expectations list them by
  // address.
  return {d.names.begin(), d.names.end()};
}

TEST(SmsBackup, ContactNames) {
  // contact_name splits on ", " into pieces, which are matched by position with the addresses as
  // written once repeats are dropped. Names are recorded only when the number of pieces equals the
  // number of addresses. A piece that reads exactly "(Unknown)", "null" or blank names nobody and
  // leaves an earlier name in place. Names are recorded even for an mms that yields no message. A
  // text message that is skipped, for example for lacking a date, records nothing.
  const struct {
    const char* what;
    const char* elements;
    Names names;
  } cases[] = {
      {"one address, the whole value", R"~(<sms address="111" date="1" type="1" contact_name="Ann, Jr."/>)~", {{"111", "Ann, Jr."}}},
      {"cleaned: normalised and trimmed", R"~(<sms address="111" date="1" type="1" contact_name="  Ren&#xE9;e&#13;&#10;B "/>)~",
       {{"111", "Ren\u00E9e\nB"}}},
      {"(Unknown), null and blanks name nobody",
       R"~(<sms address="1" date="1" type="1" contact_name="(Unknown)"/><sms address="2" date="1" type="1" contact_name="null"/>
          <sms address="3" date="1" type="1" contact_name=" "/><sms address="4" date="1" type="1"/>
          <mms address="5" date="1" msg_box="2" contact_name="null"><part ct="image/png"/></mms>)~",
       {}},
      {"the same word in lower case is a name", R"~(<sms address="1" date="1" type="1" contact_name="(unknown)"/>)~",
       {{"1", "(unknown)"}}},
      {"a later name replaces an earlier one; a later unknown keeps it",
       R"~(<sms address="111" date="1" type="1" contact_name="Ann"/><sms address="(111)" date="2" type="1" contact_name="Annie"/>
          <sms address="111" date="3" type="1" contact_name="(Unknown)"/>)~",
       {{"111", "Annie"}}},
      {"one name per participant, by position",
       R"~(<mms address="333~111~222" date="1" msg_box="1" contact_name="Cy, Ann, (Unknown)"><part ct="image/png"/></mms>)~",
       {{"111", "Ann"}, {"333", "Cy"}}},
      {"pieces counted after repeats are dropped",
       R"~(<mms address="111~(111)~222" date="1" msg_box="1" contact_name="Ann, Bo"><part ct="image/png"/></mms>)~",
       {{"111", "Ann"}, {"222", "Bo"}}},
      {"two names for three participants name nobody",
       R"~(<mms address="111~222~333" date="1" msg_box="1" contact_name="Ann, Bo"><part ct="image/png"/></mms>)~", {}},
      {"a comma without a space does not cut",
       R"~(<mms address="111~222" date="1" msg_box="1" contact_name="Ann,Bo"><part ct="image/png"/></mms>)~", {}},
      {"names are recorded for an MMS that gives no message",
       R"~(<mms address="111" date="1" msg_box="1" contact_name="Ann"><part ct="application/smil"/></mms>)~",
       {{"111", "Ann"}}},
      {"a skipped text message records nothing", R"~(<sms address="111" type="1" contact_name="Ann"/>)~", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(names_of(c.elements), c.names) << c.what;
}

// The routine on its own, given an element's attributes and its addresses.
TEST(SmsContactNames, NamesOnlyWhenPiecesMatchAddresses) {
  // The table starts with an existing entry, so the test can see which calls change it and which
  // leave it alone.
  NameTable names{{"111", "Old"}};
  SmsElement element;
  element.attributes = {{"contact_name", "Ann, Bo"}};
  const std::vector<std::string> three{"111", "222", "333"};
  // Two pieces against three addresses do not match, so nothing is written and "Old" survives.
  record_sms_contact_names(names, three, element);
  EXPECT_EQ(names, (NameTable{{"111", "Old"}}));

  element.attributes = {{"contact_name", "(Unknown)"}};
  const std::vector<std::string> one{"111"};
  // "(Unknown)" for the single address also keeps "Old".
  record_sms_contact_names(names, one, element);
  EXPECT_EQ(names, (NameTable{{"111", "Old"}}));

  element.attributes = {{"contact_name", "Ann, Bo"}, {"contact_name", "Cy"}};
  const std::vector<std::string> two{"111", "222"};
  // Only the first contact_name attribute is read, so "Cy" is ignored. Its two pieces match the
  // two addresses, and "Ann" replaces "Old".
  record_sms_contact_names(names, two, element);
  EXPECT_EQ(names, (NameTable{{"111", "Ann"}, {"222", "Bo"}}));
}

TEST(SmsBackup, CutOffOrOpenFiles) {
  const std::string whole = backup(R"(<sms address="1" date="1" type="1" body="a"/><sms address="1" date="2" type="1" body="b"/>)");
  // Cut inside the second body: what was scanned stands, the cut value included.
  const std::string cut = whole.substr(0, whole.find("body=\"b\"") + 7);
  // find returns the offset of `body="b"`, and adding seven bytes ends the text just after the b,
  // before the closing quote. The unfinished value still yields the second message with text "b".
  EXPECT_EQ(describe(read_sms_backup(cut)), (Lines{"1 direct [1]", "  1 1 0 text |a|", "  2 1 0 text |b|"}));
  const std::string open_comment =
      backup(R"(<sms address="1" date="1" type="1" body="a"/><!-- <sms address="1" date="2" type="1" body="b"/>)");
  // A comment that never closes hides everything after it, so only the first message comes back.
  EXPECT_EQ(describe(read_sms_backup(open_comment)), (Lines{"1 direct [1]", "  1 1 0 text |a|"}));
  EXPECT_TRUE(read_sms_backup("").threads.empty());
  EXPECT_TRUE(read_sms_backup("<smses/>").threads.empty());
}

// Detection hands an SMS backup to the reader and finishes it for the app "sms" with the self "me".
TEST(SmsBackup, DetectedFinishedAndBuilt) {
  const std::string xml = backup(R"(
    <sms address="+1 555 010 0123" date="1700000000000" type="1" body="hi" contact_name="Ann"/>
    <sms address="5550100123" date="1700000060000" type="2" body="hey Ann"/>
    <sms address="5550100123" date="1700000030000" type="1" body=""/>
    <mms date="1700000120000" msg_box="1" address="5550100123~5550100999" contact_name="Ann, Bo">
      <parts><part ct="image/jpeg" data="/9j/"/></parts><addrs><addr address="5550100999" type="137"/></addrs></mms>)");
  // The member is named backup.txt, so detection has to recognise the SMS backup from its content,
  // not from its name.
  const auto imported = detect_chat_download(ChatMembers::in_memory({{"backup.txt", xml}}));
  ASSERT_TRUE(imported) << test::error_text(imported);
  EXPECT_EQ(imported->app, ChatApp::sms);
  EXPECT_EQ(imported->self_id, "me");
  ASSERT_EQ(imported->threads.size(), 2u);
  EXPECT_EQ(imported->threads[0].id, "5550100123,5550100999");
  EXPECT_EQ(imported->threads[1].id, "5550100123");
  // After finishing, the direct thread lists the self "me" beside the one address.
  EXPECT_EQ(imported->threads[1].participants, (std::vector<std::string>{"5550100123", "me"}));
  // The third field matches each person's message count: the two received messages from the first
  // number, the one mms from the second, and the one sent message for "me". The first number is
  // named "Ann" by both the sms contact_name and the mms "Ann, Bo", and "Bo" comes from the mms
  // pieces by position.
  EXPECT_EQ(imported->people, (std::vector<ChatPerson>{{"5550100123", "Ann", 2}, {"5550100999", "Bo", 1}, {"me", std::nullopt, 1}}));

  // Builds the conversation of the direct thread from the self's point of view.
  const auto conversation = build_chat_download_conversation(*imported, "5550100123", "me");
  ASSERT_TRUE(conversation) << test::error_text(conversation);
  EXPECT_EQ(conversation->source, SourceKind::sms);
  ASSERT_EQ(conversation->participants.size(), 2u);
  EXPECT_EQ(conversation->participants[1].name, "Ann");
  ASSERT_EQ(conversation->messages.size(), 2u);
  // Message source ids combine the source, the thread and the message id with colons.
  EXPECT_EQ(conversation->messages[0].source_id, "sms:5550100123:1700000000000");
  // Sender index 0 is the self here, and index 1 is the other participant, named "Ann".
  EXPECT_EQ(conversation->messages[1].sender, 0u);
  // Of the thread's three messages, the received one with an empty body is counted as blank and
  // left out, which leaves two.
  EXPECT_EQ(conversation->blank, (CountPair{0, 1}));
}

// The same backup as a loose file, inside a zip and inside a folder.
TEST(SmsBackup, OpenedAsFileZipAndFolder) {
  test::ScratchFolder dir("sms");
  const std::string xml = backup(R"(<sms address="111" date="1000" type="1" body="hi"/><sms address="111" date="2000" type="2" body="yo"/>)");
  const auto loose = dir.write("sms-20240102.xml", xml);
  // The zip holds a non-backup JSON member and two copies of the same backup at different depths.
  // It must still give a single thread of two messages.
  test::write_zip(dir.path() / "backup.zip", {{"notes.json", "{}"}, {"deep/er/sms.xml", xml}, {"sms.xml", xml}});
  // A second XML file in the folder that is not a backup must not stop the folder from being read
  // as an SMS backup.
  dir.write("folder/calls.xml", "<calls/>");
  dir.write("folder/sms.xml", xml);

  const auto from_file = [&](const fs::path& path) {
    auto file = zip::open_file(path);
    EXPECT_TRUE(file.has_value());
    // When the file cannot be opened, the failed expectation is reported and a default result is
    // returned, so the loop below still runs for the other sources.
    return file ? open_chat_download(path.filename().string(), std::move(*file)) : ChatResult<ChatDownloadImport>{};
  };
  for (const auto& imported :
       {from_file(loose), from_file(dir.path() / "backup.zip"), list_chat_download_folder(dir.path() / "folder")}) {
    ASSERT_TRUE(imported) << test::error_text(imported);
    EXPECT_EQ(imported->app, ChatApp::sms);
    ASSERT_EQ(imported->threads.size(), 1u);
    // In each of the three sources, message ids are the dates as written.
    EXPECT_EQ(test::message_ids(imported->threads[0]), (std::vector<std::string>{"1000", "2000"}));
  }
}

}  // namespace
}  // namespace orvale::ingest
