/*
 * Checks which folder a file dialog starts in: the folder part of the logbook program's path, or
 * the drive or root of the viewer's own path when there is no such part.
 */
#include <gtest/gtest.h>

#include "viewer/bridge/logbook_bridge.h"

namespace {

TEST(InitialDialogFolder, TheLogbooksFolderOrElseTheProgramsDrive) {
    EXPECT_EQ(viewer::InitialDialogFolder(u"C:\\Zelk", u"D:\\HAMLOG\\HAMLOGW.EXE"), u"D:\\HAMLOG");
    EXPECT_EQ(viewer::InitialDialogFolder(u"C:\\Zelk", u""), u"C:");
    EXPECT_EQ(viewer::InitialDialogFolder(u"C:\\Zelk", u"HAMLOGW.EXE"), u"C:");
    EXPECT_EQ(viewer::InitialDialogFolder(u"/home/op/zelk", u"/opt/hamlog/HAMLOGW.EXE"), u"/opt/hamlog");
    EXPECT_EQ(viewer::InitialDialogFolder(u"/home/op/zelk", u""), u"/");
}

}  // namespace
