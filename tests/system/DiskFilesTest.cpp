/*
 * Checks the disk file wrappers in sys (OpenFile, FlushToDisk, RenameFile, DeleteFile) against
 * real files in a TempFolder, reading what they log through a LayerLogCapture. Failures come from
 * special device files, from missing files and folders, and from DiskFaults, which arms one
 * operation on one path to fail with a given errno. Each test checks the return value, errno or
 * the log line, and what the disk holds afterwards. FIFOs, folders and devices are refused on open
 * in every mode without blocking.
 */
#include "system/os/DiskFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/support/DiskFaults.h"
#include "tests/support/FifoFile.h"
#include "tests/support/LayerLogCapture.h"
#include "tests/support/TempFolder.h"

namespace {

// /dev/full takes the open and the buffered fputs but fails with ENOSPC once bytes reach the
// device, so only the flush can report it; kept.bin is the case that must succeed.
TEST(DiskFiles, FlushReportsBytesTheDiskCannotTake) {
  TempFolder folder;
  LayerLogCapture log;
  for (const auto& [path, accepted] :
       {std::pair{folder.File("kept.bin"), true}, {std::string("/dev/full"), false}}) {
    std::FILE* stream = std::fopen(path.c_str(), "wb");
    ASSERT_NE(stream, nullptr) << path;
    std::fputs("bytes", stream);
    EXPECT_EQ(sys::FlushToDisk(stream, path), accepted) << path;
    std::fclose(stream);
  }
  EXPECT_EQ(ReadWholeFile(folder.File("kept.bin")), "bytes");
  // The failing flush is logged as "Cannot write", the path and the strerror text.
  EXPECT_TRUE(log.Contains("Cannot write /dev/full: No space left on device"));
}

TEST(DiskFiles, RenameReplacesTheTargetAndDeleteForgivesAMissingFile) {
  TempFolder folder;
  LayerLogCapture log;
  WriteWholeFile(folder.File("new"), "new");
  WriteWholeFile(folder.File("old"), "old");
  // Renaming onto an existing file replaces it, so "old" now holds "new".
  EXPECT_TRUE(sys::RenameFile(folder.File("new"), folder.File("old")));
  EXPECT_EQ(ReadWholeFile(folder.File("old")), "new");
  EXPECT_FALSE(std::filesystem::exists(folder.File("new")));

  // The source is gone after the first rename, so the second one fails, logs, and leaves the
  // target untouched.
  EXPECT_FALSE(sys::RenameFile(folder.File("new"), folder.File("old")));
  EXPECT_TRUE(log.Contains("Cannot rename " + folder.File("new")));
  EXPECT_EQ(ReadWholeFile(folder.File("old")), "new");

  EXPECT_TRUE(sys::DeleteFile(folder.File("old")));
  EXPECT_FALSE(std::filesystem::exists(folder.File("old")));
  // Deleting a file that is already missing counts as success.
  EXPECT_TRUE(sys::DeleteFile(folder.File("old")));
  std::filesystem::create_directories(folder.File("busy/inside"));
  // A folder is not deleted as a file, here a non-empty one.
  EXPECT_FALSE(sys::DeleteFile(folder.File("busy"))) << "folders are not files";
}

TEST(DiskFiles, InjectedFaultsFailOperationsAsTheSystemWould) {
  using sys::DiskOperation;
  TempFolder folder;
  LayerLogCapture log;
  const std::string file = folder.File("file");
  const std::string other = folder.File("other");
  struct Case {
    DiskOperation operation;
    int error;
    const char* logged;  // the start of the log line, "" for none
  };
  const Case cases[] = {
      {DiskOperation::kOpenToRead, ENOENT, ""},
      {DiskOperation::kOpenToWrite, EACCES, ""},
      {DiskOperation::kFlush, ENOSPC, "Cannot write "},
      {DiskOperation::kRename, EBUSY, "Cannot rename "},
      {DiskOperation::kDelete, EPERM, "Cannot delete "},
  };
  // Each case arms a single fault, then checks that the operation fails with that errno, that the
  // fault fired exactly once, that "kept" survives and that no rename target appears.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.operation));
    // Rewritten on every pass, so the content check sees only what this case's operation did.
    WriteWholeFile(file, "kept");
    // Declared inside the loop, so each pass starts from a fresh DiskFaults with only this case's
    // fault armed.
    DiskFaults faults;
    faults.Fail(c.operation, "/file", c.error);
    // Cleared so the errno check sees only what the failed operation set.
    errno = 0;
    bool succeeded = true;
    switch (c.operation) {
      case DiskOperation::kOpenToRead:
      case DiskOperation::kOpenToWrite: {
        // Append mode never truncates, so even an open that got through would leave "kept" as it
        // was.
        std::FILE* stream = sys::OpenFile(file, c.operation == DiskOperation::kOpenToRead ? "rb" : "ab");
        succeeded = stream != nullptr;
        if (stream) std::fclose(stream);
        break;
      }
      case DiskOperation::kFlush: {
        // Opened with plain fopen, so the only wrapper under test in this case is FlushToDisk.
        std::FILE* stream = std::fopen(file.c_str(), "ab");
        succeeded = sys::FlushToDisk(stream, file);
        std::fclose(stream);
        break;
      }
      case DiskOperation::kRename: succeeded = sys::RenameFile(file, other); break;
      case DiskOperation::kDelete: succeeded = sys::DeleteFile(file); break;
    }
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(errno, c.error);
    EXPECT_EQ(faults.Injected(), 1);
    EXPECT_EQ(ReadWholeFile(file), "kept") << "the disk is left as it was";
    EXPECT_FALSE(std::filesystem::exists(other));
    // The open cases carry "" and skip the log check; the others need a line with prefix plus
    // path, and the error's strerror text.
    if (*c.logged) {
      EXPECT_TRUE(log.Contains(c.logged + file));
      EXPECT_TRUE(log.Contains(std::strerror(c.error)));
    }
  }
  // With opening to write armed to fail, opening to read and renaming must still work.
  DiskFaults faults;
  faults.Fail(DiskOperation::kOpenToWrite, "/file", EACCES);
  std::FILE* stream = sys::OpenFile(file, "rb");
  EXPECT_NE(stream, nullptr) << "reading a file is not writing it";
  if (stream) std::fclose(stream);
  EXPECT_TRUE(sys::RenameFile(file, other)) << "other operations run as ever";
}

// A FIFO at a file's name held the open until some other program opened its
// other end, and not even a request to end the program got past that.
TEST(DiskFiles, WhatIsNoRegularFileIsRefusedAtOnceInEveryMode) {
  TempFolder folder;
  LayerLogCapture log;
  const std::string fifo = folder.File("prefs.dat");
  const std::string subfolder = folder.File("metrics.txt");
  // Opening a FIFO blocks until its other end is opened, which is the wait this test rules out.
  MakeFifo(fifo);
  std::filesystem::create_directory(subfolder);
  struct Case {
    std::string path;
    const char* mode;
  };
  // Every mode on the FIFO, a folder, and the character devices /dev/zero and /dev/null: all must
  // be refused.
  const Case cases[] = {
      {fifo, "rb"}, {fifo, "ab"}, {fifo, "wb"}, {subfolder, "rb"}, {"/dev/zero", "rb"}, {"/dev/null", "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + c.mode);
    std::FILE* stream = nullptr;
    // The open runs inside EndsWithoutWaitingOnFifos, which must return true, that is, the open
    // must not wait on the FIFO.
    EXPECT_TRUE(EndsWithoutWaitingOnFifos({fifo}, [&] { stream = sys::OpenFile(c.path, c.mode); }));
    EXPECT_EQ(stream, nullptr);
    if (stream) std::fclose(stream);
    EXPECT_TRUE(log.Contains("Cannot open " + c.path + ": not a regular file"));
  }
  // The refusal does not remove or replace the FIFO.
  EXPECT_TRUE(std::filesystem::is_fifo(fifo)) << "left as it was";

  const std::string regular = folder.File("regular");
  // The order matters: "wb" creates the file and writes "wb", "ab" appends "ab", and "rb" reads it
  // back, giving "wbab".
  for (const char* mode : {"wb", "ab", "rb"}) {
    std::FILE* stream = sys::OpenFile(regular, mode);
    ASSERT_NE(stream, nullptr) << mode;
    if (mode[0] != 'r') std::fputs(mode, stream);
    std::fclose(stream);
  }
  EXPECT_EQ(ReadWholeFile(regular), "wbab") << "a regular file is written, appended to and read as ever";
}

}  // namespace
