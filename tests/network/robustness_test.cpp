#include "network/server_fixture.h"
#include "tvx/network/curl_failure.h"
#include "tvx/network/remote_address.h"

/// What goes wrong on the way, with a server that does it on purpose.
namespace tvx::network {
namespace {

using testing::AnyOf;

TEST_F(RealServer, ASlowServerLeavesTheLoopAlive) {
  start_odd("slow", 5000);
  connect();
  int turns = 0;
  std::int64_t longest = 0, last = milliseconds();
  std::function<void()> turn = [&] {
    ++turns;
    longest = std::max(longest, milliseconds() - last);
    last = milliseconds();
    loop.post_delayed(5, turn);
  };
  loop.post(turn);
  EXPECT_TRUE(client->GetFileProgress(local("down"), u"a"));
  EXPECT_TRUE(same_bytes(local_bytes("down"), some_bytes(5000)));
  EXPECT_GT(turns, 20);
  EXPECT_LT(longest, 200);  // on a machine that others use too
}

TEST_F(RealServer, AConnectionThatIsCutIsToldOnceAndWhatHasComeStays) {
  for (const int at : {0, 1, 99, 100, 550, 999}) {
    start_odd("cut:" + std::to_string(at));
    connect();
    client->BlockSize = 100;
    EXPECT_FALSE(client->GetFileProgress(local("down"), u"a"));
    EXPECT_THAT(errors(), ElementsAre(AnyOf(HasSubstr("InternetReadFile - GetFileProgress"),
                                            HasSubstr("FtpOpenFile - GetFileProgress"))))
        << at;
    EXPECT_TRUE(
        same_bytes(local_bytes("down"), some_bytes(1000).substr(0, static_cast<std::size_t>(at / 100 * 100))))
        << at;
    EXPECT_FALSE(client->busy());
    std::filesystem::remove(folder / "local" / "down");
  }
}

TEST_F(RealServer, AnUploadThatIsCutIsToldOnce) {
  start_odd("cut-upload:100000");
  connect();
  EXPECT_FALSE(client->PutFileProgress(u"a", write_local("up", some_bytes(8'000'000))));
  EXPECT_EQ(errors().size(), 1u);
}

TEST_F(RealServer, AServerThatStopsInTheMiddleOfItsLifeIsToldOnce) {
  start_pyftpd();
  connect();
  // More than what is under way between two programs.
  write_remote("a", some_bytes(1'000'000));
  std::filesystem::resize_file(remote / "a", 64'000'000);
  events.inside = [&](const std::string& line) {
    if (line == "progress 65537 64000000") server->end();
  };
  EXPECT_FALSE(client->GetFileProgress(local("down"), u"a"));
  EXPECT_EQ(errors().size(), 1u);
  events.inside = nullptr;
  EXPECT_FALSE(client->DeleteFile(u"a"));
  EXPECT_THAT(errors(), ElementsAre(HasSubstr("error 12029 DeleteFile")));
}

TEST_F(RealServer, ASilentServerIsGivenUpAfterItsTime) {
  options.silence_milliseconds = 400;
  start_odd("stall:300");
  connect();
  client->BlockSize = 100;
  const std::int64_t before = milliseconds();
  EXPECT_FALSE(client->GetFileProgress(local("down"), u"a"));
  EXPECT_GE(milliseconds() - before, 400);
  EXPECT_LT(milliseconds() - before, 5000);
  EXPECT_THAT(errors(), ElementsAre(HasSubstr("error 12002 InternetReadFile - GetFileProgress - Message: ")));
  EXPECT_TRUE(same_bytes(local_bytes("down"), some_bytes(300)));
}

TEST_F(RealServer, AServerThatSaysNothingAtAllIsGivenUp) {
  options.silence_milliseconds = 300;
  for (const char* oddity : {"silent", "silent-login"}) {
    start_odd(oddity);
    make_client();
    EXPECT_FALSE(client->Connect());
    EXPECT_THAT(errors(), ElementsAre(HasSubstr("error 12002 Connect - Message: "))) << oddity;
  }
}

TEST_F(RealServer, ATaskThatTakesLongIsNoSilenceOfTheServer) {
  options.silence_milliseconds = 300;
  start_odd("none", 1000);
  connect();
  client->BlockSize = 100;
  // Once bytes come: until there is a connection the library has a clock of its own.
  bool slept = false;
  std::function<void()> sleep_once = [&] {
    if (events.heard.empty() || !events.heard.back().starts_with("progress")) {
      loop.post_delayed(1, sleep_once);
      return;
    }
    usleep(900'000);
    slept = true;
  };
  loop.post_delayed(1, sleep_once);
  EXPECT_TRUE(client->GetFileProgress(local("down"), u"a"));
  EXPECT_TRUE(slept);
  EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(RealServer, AServerThatTakesItsTimeAfterTheLastByteIsWaitedForLonger) {
  options.silence_milliseconds = 400;
  start_odd("late-answer:1000");
  connect();
  EXPECT_TRUE(client->PutFileProgress(u"a", write_local("up", some_bytes(5000))));
  server.reset();
  start_odd("late-answer:600000");
  connect();
  EXPECT_FALSE(client->PutFileProgress(u"a", write_local("up", some_bytes(5000))));
  EXPECT_THAT(errors(),
              ElementsAre(HasSubstr("error 12002 InternetWriteFile - PutFileProgress - Message: ")));
}

TEST_F(RealServer, TheLoopRunsWhileTheServersLastWordIsWaitedFor) {
  start_odd("late-answer:800", 1'000'000);
  connect();
  std::int64_t longest = 0, last = milliseconds();
  std::function<void()> turn = [&] {
    longest = std::max(longest, milliseconds() - last);
    last = milliseconds();
    loop.post_delayed(5, turn);
  };
  loop.post(turn);
  EXPECT_TRUE(client->PutFileProgress(u"a", write_local("up", some_bytes(5000))));
  EXPECT_TRUE(client->GetFileProgress(local("down"), u"a"));
  EXPECT_LT(longest, 300);  // on a machine that others use too
}

TEST_F(RealServer, ACancelEndsTheWaitForTheLastWordSoon) {
  start_odd("late-answer:600000");
  connect();
  for (const bool up : {true, false}) {
    loop.post_delayed(100, [&] { client->set_ActionCancelled(true); });
    const std::int64_t before = milliseconds();
    EXPECT_FALSE(up ? client->PutFileProgress(u"a", write_local("up", some_bytes(500)))
                    : client->GetFileProgress(local("down"), u"a"));
    EXPECT_LT(milliseconds() - before, 6000) << up;
    EXPECT_THAT(errors(), IsEmpty());
  }
}

TEST_F(RealServer, ASlowLineIsNoSilence) {
  options.silence_milliseconds = 1500;
  start_odd("slow");
  connect();
  // The server takes 80 KB a second: one of the library's buffers lasts longer than the silence allowed.
  EXPECT_TRUE(client->PutFileProgress(u"a", write_local("up", some_bytes(500'000))));
  EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(RealServer, AServerThatTakesNobodySaysSo) {
  start_odd("refuse");
  make_client();
  EXPECT_FALSE(client->Connect());
  EXPECT_THAT(errors(), ElementsAre("error 12003 421 Too many users"));
}

TEST_F(RealServer, AFullDiskAtTheServerIsNoUpload) {
  start_odd("full");
  connect();
  EXPECT_FALSE(client->PutFileProgress(u"a", write_local("up", some_bytes(500))));
  EXPECT_THAT(heard(), ElementsAre("error 12003 552 The disk is full", "cancelled"));
}

TEST_F(RealServer, AGoodbyeIsNotWaitedForLong) {
  start_odd("deaf-goodbye");
  connect();
  const std::int64_t before = milliseconds();
  client->Disconnect();
  EXPECT_LT(milliseconds() - before, 3000);
}

TEST_F(RealServer, ACancelEndsAWaitForAServerAtOnce) {
  start_odd("stall:300");
  connect();
  client->BlockSize = 100;
  loop.post_delayed(200, [&] { client->set_ActionCancelled(true); });
  const std::int64_t before = milliseconds();
  EXPECT_FALSE(client->GetFileProgress(local("down"), u"a"));
  EXPECT_LT(milliseconds() - before, 5000);
  EXPECT_THAT(errors(), IsEmpty());
  EXPECT_TRUE(client->ActionCancelled());
}

TEST_F(RealServer, AnUploadThatIsCancelledKeepsItsConnectionAndItsPart) {
  start_pyftpd();
  connect();
  client->BlockSize = 100;
  events.inside = [&](const std::string& line) {
    if (line == "progress 300 1000") client->set_ActionCancelled(true);
  };
  EXPECT_FALSE(client->PutFileProgress(u"a", write_local("up", some_bytes(1000))));
  EXPECT_TRUE(same_bytes(remote_bytes("a"), some_bytes(400)));
  EXPECT_TRUE(client->PutFileProgress(u"b", write_local("up2", "x")));
  EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(RealServer, TheFolderOutlivesALostLine) {
  start_pyftpd();
  std::filesystem::create_directories(remote / "sub");
  write_remote("sub/a", some_bytes(100'000));
  connect();
  ASSERT_TRUE(client->SetCurrDirectory(u"sub"));
  events.inside = [&](const std::string& line) {
    if (line.starts_with("progress")) client->set_ActionCancelled(true);
  };
  client->BlockSize = 100;
  EXPECT_FALSE(
      client->GetFileProgress(local("down"), u"a"));  // a download in the middle takes its line along
  events.inside = nullptr;
  EXPECT_TRUE(client->PutFileProgress(u"b", write_local("up", "x")));
  EXPECT_EQ(remote_bytes("sub/b"), "x");
}

TEST_F(RealServer, AnAnswerThatNamesAnotherServerIsNotFollowed) {
  options.silence_milliseconds = 1500;
  start_odd("other-address");
  connect();
  EXPECT_TRUE(client->GetFileProgress(local("down"), u"a"));
  EXPECT_TRUE(same_bytes(local_bytes("down"), some_bytes(1000)));
}

TEST_F(RealServer, APasswordThatAServerRepeatsIsNotTold) {
  start_odd("echo-password");
  make_client();
  client->Password = u"Tr0ub4dor&3";
  EXPECT_FALSE(client->Connect());
  EXPECT_THAT(errors(), ElementsAre("error 12015 Connect - Message: 530 The password *** is wrong"));
}

TEST_F(RealServer, AUserOrAPasswordWithALineBreakSendsNothing) {
  start_odd("none");
  make_client();
  client->UserName = u"ada\r\nDELE x";
  EXPECT_FALSE(client->Connect());
  EXPECT_THAT(errors(),
              ElementsAre(HasSubstr("error 87 Connect - Message: The user's name has a line break")));
  client->UserName = u"ada";
  client->Password = u"a\nb";
  EXPECT_FALSE(client->Connect());
  EXPECT_THAT(errors(), ElementsAre(HasSubstr("error 87 Connect - Message: The password has a line break")));
}

TEST_F(RealServer, ADosServerIsListedByLines) {
  start_odd("dos");
  connect();
  EXPECT_TRUE(client->GetDirectoryListing(u"*.*"));
  EXPECT_THAT(names(), ElementsAre("photo one.gif", "pictures"));
}

TEST_F(RealServer, FiveHundredTransfersWithFaultsLeaveNoDescriptor) {
  start_odd("none", 700);
  options.silence_milliseconds = 2000;
  const std::u16string up = write_local("up", some_bytes(700));
  make_client();
  client->BlockSize = 2048;
  client->Connect();
  client->Disconnect();
  const int before = open_descriptors();
  const char16_t* faults[] = {u"InternetConnect",   u"FtpOpenFile",    u"InternetReadFile",
                              u"InternetWriteFile", u"WriteLocalFile", u"ReadLocalFile",
                              u"OpenLocalFile",     u"CloseLocalFile", u"FtpFindFirstFile"};
  int failed = 0;
  for (int i = 0; i < 500; ++i) {
    if (i % 50 == 0) client->Disconnect();
    if (i % 3 != 0)
      set_fault(faults[static_cast<std::size_t>(i) % 9], {.error = RuntimeError(4711, u"x"), .result = 0});
    if (i % 25 == 0 && !client->Connect()) client->Connect();
    failed += !(i % 2 ? client->GetFileProgress(local("down"), u"a") : client->PutFileProgress(u"a", up));
    clear_faults();
  }
  EXPECT_GT(failed, 100);
  EXPECT_LT(failed, 400);
  client->Disconnect();
  EXPECT_EQ(open_descriptors(), before);
}

TEST_F(RealServer, AFullDiskOfThisMachineIsToldOnce) {
  start_odd("none", 700);
  connect();
  std::filesystem::create_symlink("/dev/full", folder / "local" / "full");
  // The link is taken away, as every local file before its download; a full disk is what the file then meets.
  set_fault(u"WriteLocalFile", {.error = RuntimeError(112, u"No space left on device"), .result = 0});
  EXPECT_FALSE(client->GetFileProgress(local("full"), u"a"));
  EXPECT_THAT(errors(), ElementsAre("error 112 GetFileProgress - Message: No space left on device"));
}

// --- addresses ---

TEST(RemoteAddress, SchemesChooseTheProtocol) {
  const auto parsed = [](std::u16string_view host, int port = 21) {
    const RemoteAddress address = RemoteAddress::parse(host, port);
    return std::to_string(int(address.protocol)) + " " + address.host + " " + std::to_string(address.port);
  };
  EXPECT_EQ(parsed(u"example.org"), "0 example.org 21");
  EXPECT_EQ(parsed(u"example.org", 2121), "0 example.org 2121");
  EXPECT_EQ(parsed(u"FTP://example.org/"), "0 example.org 21");
  EXPECT_EQ(parsed(u"ftpes://example.org"), "1 example.org 21");
  EXPECT_EQ(parsed(u"ftps://example.org"), "2 example.org 990");
  EXPECT_EQ(parsed(u"ftps://example.org", 2121), "2 example.org 2121");
  EXPECT_EQ(parsed(u"sftp://example.org"), "3 example.org 22");
  EXPECT_EQ(parsed(u"sftp://example.org:40022"), "3 example.org 40022");
  EXPECT_EQ(parsed(u"::1"), "0 [::1] 21");
  EXPECT_EQ(parsed(u"ftp://[::1]:2121"), "0 [::1] 2121");
}

TEST(RemoteAddress, WhatNamesNoServerIsRefused) {
  for (const char16_t* host :
       {u"", u"ftp://", u"http://a", u"ftp://ada:secret@host", u"ftp://host/folder", u"a b", u"a\r\nb",
        u"host?x", u"ftp://host:0", u"ftp://host:99999", u"ftp://host:x"}) {
    try {
      RemoteAddress::parse(host, 21);
      ADD_FAILURE() << to_utf8(host);
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.number(), 12005);
      EXPECT_EQ(to_utf8(error.text()).find("secret"), std::string::npos);
    }
  }
}

TEST(RemoteAddress, PathsAreSeenFromAFolder) {
  EXPECT_EQ(joined_path(u"/home", u"a"), u"/home/a");
  EXPECT_EQ(joined_path(u"/", u"a"), u"/a");
  EXPECT_EQ(joined_path(u"/home/x", u"../y/./z"), u"/home/y/z");
  EXPECT_EQ(joined_path(u"/home", u"/etc"), u"/etc");
  EXPECT_EQ(joined_path(u"/", u"../.."), u"/");
}

TEST(Password, IsTakenOutOfTexts) {
  EXPECT_EQ(without_password(u"530 secret is wrong", u"secret"), u"530 *** is wrong");
  EXPECT_EQ(without_password(u"secretly", u"secret"), u"secretly");
  EXPECT_EQ(without_password(u"a file", u"a"), u"*** file");
  EXPECT_EQ(without_password(u"text", u""), u"text");
}

}  // namespace
}  // namespace tvx::network
