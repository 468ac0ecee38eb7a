/*
 * Checks the terrain model's readers and writers: what they put into a file, what they take from
 * it, and that a failed transfer leaves the model and the old file unchanged. FileSave and
 * FileLoad choose the format by the path's extension, and the tests go through them or call a
 * single reader or writer directly. Inputs are written into the fixture's folder, and results are
 * compared as text lines, as counts, or as the bytes of the model's own stream before and after.
 * The tests share one global model, and since a model file is added to what is there, they reset
 * it before a reload whose counts must stand alone.
 */
#include <string>

#include "database/DrDatabaseHooks.h"
#include "support/IoFile.h"
#include "TinTestSupport.h"
#include "support/testing/ByteMutations.h"
#include "database/drawing/DrDrawing.h"
#include "database/drawing/DrDrawingLinks.h"
#include "database/props/DrPropValue.h"
#include "geometry/CItemPline.h"
#include "tin/TinFiles.h"

namespace {

using TinFilesTest = TinFileTest;

// Splits at CR LF and keeps empty lines. A tail without a line end gets a marker, so that "a" CR
// LF "b" gives "a" and "b<no CR LF>" and a wrong line end fails the comparison.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            out.push_back(text.substr(at) + "<no CR LF>");
            break;
        }
        out.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

// Adjacent literals join into one string, so these are five lines and the project line follows at
// index 5.
const char* const kHead[] = {
    "<?xml version=\"1.0\"?>",
    "<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.1\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xsi:schemaLocation=\"http://www.landxml.org/schema/LandXML-1.1 "
    "http://www.landxml.org/schema/LandXML-1.1/LandXML-1.1.xsd\" date=\"2006-04-16\" time=\"11:17:59\" "
    "version=\"1.1\" language=\"English\" readOnly=\"false\">",
    "<Units>",
    "<Metric areaUnit=\"squareMeter\" linearUnit=\"meter\" volumeUnit=\"cubicMeter\" temperatureUnit=\"Celsius\" "
    "pressureUnit=\"mmHG\" angularUnit=\"decimal degrees\" directionUnit=\"decimal degrees\"></Metric>",
    "</Units>",
};

}  // namespace

TEST_F(TinFilesTest, LandXmlOfASmallModel) {
    CTinModel& m = M();
    // The name holds characters that XML reserves, and the project name below adds the apostrophe;
    // each must come out as its entity.
    CTinPoint* a = m.AddPoint2(u"a<b&\"c\"", 0, 0, 12, 0, u"");
    CTinPoint* b = m.AddPoint(10.123456, 0, 1.5);
    CTinPoint* c = m.AddPoint(0, -2.5, 0);
    m.AddTrian(a, b, c);
    m.SetProjectText(kTinPrjName, u"Site 'B'");
    m.SetProjectText(kTinManuf, u"Fe\u00e9");  // é goes out as UTF-8
    m.SetIsoStep(5.0);
    m.SetBoldStep(2);
    m.UpdateExtents();
    // The isolines are generated after the step and the extents are set. Heights from 0 to 12 in
    // steps of 5 give the lines at 5 and 10.
    ASSERT_GT(m.GenIsolines(nullptr, 0), 0);
    ASSERT_TRUE(m.FileSave(Path("site.XML").c_str(), false));  // the extension in capitals

    std::vector<std::string> want(std::begin(kHead), std::end(kHead));
    // Numbers have up to five decimals and at least one: 10.123456 becomes 10.12346 and 12 becomes
    // 12.0. The contour ends come from linear interpolation: between z 12 and 1.5 the height 5
    // lies at 7 / 10.5 of the edge, and 10.123456 times that is 6.74897. Project texts that were
    // never set appear as their defaults, such as AppName.
    const std::vector<std::string> rest = {
        "<Project name=\"Site &apos;B&apos;\"></Project>",
        "<Application name=\"AppName\" desc=\"Descr\" manufacturer=\"Fe\xc3\xa9\" version=\"Ver\" "
        "manufacturerURL=\"URL\" timeStamp=\"Time\"></Application>",
        "<Surfaces>",
        " <Surface name=\"WV\">",
        "  <Definition surfType=\"TIN\">",
        "   <Pnts>",
        "    <P id=\"0\" name=\"a&lt;b&amp;&quot;c&quot;\">0.0 0.0 12.0</P>",
        "    <P id=\"1\" name=\"\">10.12346 0.0 1.5</P>",
        "    <P id=\"2\" name=\"\">0.0 -2.5 0.0</P>",
        "   </Pnts>",
        "   <Faces>",
        "    <F>0 1 2</F>",
        "   </Faces>",
        "  </Definition>",
        " </Surface>",
        "</Surfaces>",
        "<Contours>",
        "  <Contour elev=\"5.0\">",
        "    <PntList2D>6.74897 0.0 0.0 -1.45833</PntList2D>",
        "  </Contour>",
        "  <Contour elev=\"10.0\">",
        "    <PntList2D>1.92828 0.0 0.0 -0.41667</PntList2D>",
        "  </Contour>",
        "</Contours>",
        "</LandXML>",
    };
    want.insert(want.end(), rest.begin(), rest.end());
    const std::vector<std::string> got = Lines(ReadText("site.XML"));
    // Stops on a different number of lines, since the loop below indexes both lists.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
}

TEST_F(TinFilesTest, BoundaryOnlySaveWritesTheInsideWithDefaultTexts) {
    MakeGrid(M(), 4);
    M().SetProjectText(kTinPrjName, u"Mine");
    M().SetIsoStep(1.0);
    M().GenIsolines(nullptr, 0);
    EXPECT_FALSE(M().FileSave(Path("b.xml").c_str(), true));  // no boundary yet
    CGePolyline bnd;
    // The corners of the 5 x 5 points, numbered row by row: (0, 0), (0, 4), (4, 4), (4, 0). This
    // order is clockwise, and BndSetFromPline refuses the other one. Each vertex carries the index
    // of its model point.
    for (int64_t i : {0, 20, 24, 4}) bnd.AddVertex({M().GetPointI(i)->x, M().GetPointI(i)->y}, int32_t(i), 0, nullptr);
    ASSERT_TRUE(M().BndSetFromPline(bnd));
    ASSERT_TRUE(M().FileSave(Path("b.xml").c_str(), true));
    const std::vector<std::string> got = Lines(ReadText("b.xml"));
    ASSERT_GT(got.size(), 8u);
    // The part saved is a copy of points, triangles and boundary. The project name set above does
    // not go with it, and neither do the isolines, so the contours element is empty.
    EXPECT_EQ(got[5], "<Project name=\"PrjName\"></Project>");
    EXPECT_EQ(got[got.size() - 3], "<Contours>");
    EXPECT_EQ(got[got.size() - 2], "</Contours>");
    size_t points = 0;
    // rfind from position 0 tests only the start of the line, and the result adds 0 or 1.
    for (const std::string& l : got) points += l.rfind("    <P ", 0) == 0;
    EXPECT_EQ(points, 25u);  // the whole grid: the points on the boundary's sides belong to the inside saved

    // The model file of the same: a stream that loads back.
    ASSERT_TRUE(M().FileSave(Path("b.tin").c_str(), true));
    // A model file adds to the model in memory, so without the reset the points would be counted
    // twice.
    ResetTinModel();
    ASSERT_TRUE(M().FileLoad(Path("b.tin").c_str()));
    EXPECT_EQ(M().PointCount(), 25);
    EXPECT_EQ(M().TrianCount(), 32);
    EXPECT_EQ(M().BndCount(), 4);
    EXPECT_EQ(M().m_fileName, Path("b.tin"));
    EXPECT_EQ(M().m_xmin, 0.0);
    EXPECT_EQ(M().m_xmax, 4.0);
}

TEST_F(TinFilesTest, ModelFilesAddToTheModelAndFailWithoutAFile) {
    MakeGrid(M(), 2);
    ASSERT_TRUE(M().FileSave(Path("m.tin").c_str(), false));
    // The folder does not exist, so the file cannot be created.
    EXPECT_FALSE(M().FileSave(Path("none/m.tin").c_str(), false));
    EXPECT_FALSE(M().FileLoad(Path("missing.tin").c_str()));
    EXPECT_EQ(M().PointCount(), 9);
    ASSERT_TRUE(M().FileLoad(Path("m.tin").c_str()));
    // The same 9 points and 8 triangles are added again; points at equal positions are not merged.
    EXPECT_EQ(M().PointCount(), 18);
    EXPECT_EQ(M().TrianCount(), 16);
    // A file that is no model stream is refused and changes nothing.
    WriteText("bad.tin", "WVTIN099 and more");
    EXPECT_FALSE(M().FileLoad(Path("bad.tin").c_str()));
    EXPECT_EQ(M().PointCount(), 18);
}

TEST_F(TinFilesTest, AFailedModelLoadChangesNothingNotEvenTheFileName) {
    MakeGrid(M(), 2);
    ASSERT_TRUE(M().FileSave(Path("m.tin").c_str(), false));
    ResetTinModel();
    // Loading gives the model a file name, which a failed load could then wrongly replace.
    ASSERT_TRUE(M().FileLoad(Path("m.tin").c_str()));
    const std::vector<uint8_t> before = StreamBytes(M());
    // An empty file, a tag alone, and a stream cut after its tag.
    const std::string cut = ReadText("m.tin").substr(0, 20);
    for (const std::string& damaged : {std::string(), std::string("WVTIN016"), cut}) {
        // The sizes 0, 8 and 20 tell the three damaged files apart in a failure message.
        SCOPED_TRACE(damaged.size());
        WriteText("x.tin", damaged);
        EXPECT_FALSE(M().FileLoad(Path("x.tin").c_str()));
        EXPECT_EQ(M().m_fileName, Path("m.tin"));
        DrPropValue name;
        // The name is also visible as a property, and both ways of reading it must agree.
        ASSERT_TRUE(M().GetPropValue(1801, name));
        EXPECT_EQ(name.stringValue, Path("m.tin"));
        // FirstDifference answers -1 when the two byte lists are equal.
        EXPECT_EQ(FirstDifference(StreamBytes(M()), before), -1);
    }
}

// The model file with each transfer failing: a failed save answers false
// and leaves the old file whole, a failed load answers false and changes
// nothing; the runs that meet no fault save and load the model.
TEST_F(TinFilesTest, FailedSavesKeepTheOldFileAndFailedLoadsChangeNothing) {
    MakeGrid(M(), 1);
    ASSERT_TRUE(M().FileSave(Path("m.tin").c_str(), false));
    const std::string oldFile = ReadText("m.tin");
    ResetTinModel();
    MakeGrid(M(), 6);
    M().SetComment1(u"six by six");
    // FeedFaults runs the first function again and again with the fault at another transfer, and
    // hands each run's number, its result and whether the fault struck to the second.
    FeedFaults(
        IoFaultKind::kTransfer, [&] { return M().FileSave(Path("m.tin").c_str(), false); },
        [&](uint64_t n, bool ok, bool fired) {
            SCOPED_TRACE(n);
            EXPECT_EQ(ok, !fired);
            EXPECT_TRUE(TemporaryFilesBeside((m_dir / "m.tin").string()).empty());
            if (fired) {
                EXPECT_EQ(ReadText("m.tin"), oldFile);
            } else {
                // A run without a fault has replaced the file. The new model is kept for the loads
                // below, and the old text is put back so that the next run again starts from it.
                WriteText("new.tin", ReadText("m.tin"));
                WriteText("m.tin", oldFile);
            }
        });

    ResetTinModel();
    MakeGrid(M(), 2);
    std::vector<uint8_t> before = StreamBytes(M());
    FeedFaults(
        IoFaultKind::kTransfer, [&] { return M().FileLoad(Path("new.tin").c_str()); },
        [&](uint64_t n, bool ok, bool fired) {
            SCOPED_TRACE(n);
            EXPECT_EQ(ok, !fired);
            if (fired) {
                EXPECT_EQ(FirstDifference(StreamBytes(M()), before), -1);
                return;
            }
            // The 9 points of the 2 x 2 grid plus the 49 of the 6 x 6 grid loaded.
            EXPECT_EQ(M().PointCount(), 9 + 49);
            // A successful load has changed the model, so it is rebuilt and its bytes are taken
            // again for the runs that follow.
            ResetTinModel();
            MakeGrid(M(), 2);
            before = StreamBytes(M());
        });
    // Keeps a fault that is still armed from striking in a later test.
    DisarmIoFault();
}

// The text readers and the LandXML writer with each transfer failing in
// turn: a failed read changes nothing in the model, a failed write keeps the
// old file and leaves no temporary file.
TEST_F(TinFilesTest, FailedTextReadsChangeNothingAndFailedLandXmlKeepsTheOldFile) {
    WriteText("faults.tot", "header\n1 a 0 0 1\n2 b 10 0 2\n3 c 0 10 3\nTRIANGLES 1\n1 1 2 3 x y z\n");
    WriteText("faults.txt", "P1,1,2,3\nP2,4,5,6\nP3,7,8,9\n");
    // Both readers take only a path, so a member pointer lets one loop drive them.
    struct Reader {
        const char* what;
        bool (CTinModel::*read)(const char16_t*);
        const char* file;
        int points;  // in the model after a whole read
    };
    // The grid has 4 points. The TOT reader clears the model first and ends with its own 3, while
    // the points reader adds its 3 to them.
    const Reader readers[] = {
        {"TOT text", &CTinModel::ReadTot, "faults.tot", 3},
        {"points text", &CTinModel::LoadPoints, "faults.txt", 4 + 3},
    };
    ResetTinModel();
    MakeGrid(M(), 1);
    const std::vector<uint8_t> before = StreamBytes(M());
    for (const Reader& r : readers) {
        FeedFaults(
            IoFaultKind::kTransfer,
            [&] {
                // Each run starts from the same grid, so a failed one can be compared with the
                // bytes taken before the loop.
                ResetTinModel();
                MakeGrid(M(), 1);
                return (M().*r.read)(Path(r.file).c_str());
            },
            [&](uint64_t n, bool ok, bool fired) {
                SCOPED_TRACE(std::string(r.what) + " " + std::to_string(n));
                EXPECT_EQ(ok, !fired);
                if (ok) {
                    EXPECT_EQ(M().PointCount(), r.points);
                } else {
                    EXPECT_EQ(FirstDifference(StreamBytes(M()), before), -1);
                }
            });
    }

    ResetTinModel();
    MakeGrid(M(), 2);
    const std::u16string xml = Path("m.xml");
    // Each UTF-16 unit is cut to one char, which keeps the path intact only while it is plain
    // ASCII.
    const std::string saved = FeedWriteFaults(IoFaultKind::kTransfer, std::string(xml.begin(), xml.end()),
                                              "the old file\r\n", [&] { return M().WriteLandXml(xml.c_str()); });
    // The text returned must be a whole document, so its closing tag is looked for.
    EXPECT_NE(saved.find("</LandXML>"), std::string::npos);
}

TEST_F(TinFilesTest, TotTextOfPointsAndTriangles) {
    // A point far from the others, to show that reading a TOT file clears the model.
    M().AddPoint(99, 99, 99);
    // Lines with fewer than five tokens give no point, and tokens beyond the fifth are ignored.
    // After the marker, triangles 1 and 2 are good; the third repeats a point, the fourth names a
    // missing one and the last is too short.
    WriteText("survey.tot",
              "header line 1 2 3\n"
              "1 a 0 0 1\n"
              "2 b 10 0 2\n"
              "3 c 0 10 3\n"
              "short line\n"
              "4 d 10 10 4 extra\n"
              "TRIANGLES 12\n"
              "1 1 2 3 x y z\n"
              "2 2 4 3 x y z\n"
              "3 1 1 2 x y z\n"   // names a point twice
              "4 1 2 9 x y z\n"   // no point 9
              "5 1 2\n");
    ASSERT_TRUE(M().FileLoad(Path("survey.tot").c_str()));
    EXPECT_EQ(M().PointCount(), 4);  // cleared first; the marker line adds none
    EXPECT_EQ(M().TrianCount(), 2);
    // Numbers in the file count from 1 and indices from 0, so this is point 4, named d.
    EXPECT_EQ(M().GetPointI(3)->z, 4.0);
    // The model takes the survey's path with its own extension, so its name refers to a model file
    // and not to the text.
    EXPECT_EQ(M().m_fileName, Path("survey.tin"));
    EXPECT_EQ(M().m_xmax, 10.0);
    EXPECT_EQ(M().m_zmax, 4.0);
    EXPECT_NE(M().FirstTrian()->Geometry().nz, 0.0);  // geometry computed

    // A marker line with five tokens is read as a point line too; tokens
    // longer than 31 characters are cut.
    const std::string longToken(40, '7');
    WriteText("marker.tot", "h\n1 a 1 1 1\nTRIANGLE x 2 2 " + longToken + "\n");
    ASSERT_TRUE(M().ReadTot(Path("marker.tot").c_str()));
    ASSERT_EQ(M().PointCount(), 2);
    // The fifth token is the z: 40 sevens are cut to 31 before the number is read.
    EXPECT_DOUBLE_EQ(M().GetPointI(1)->z, std::stod(std::string(31, '7')));

    // No point: false and the model as it was.
    WriteText("empty.tot", "h\nTRIANGLES\n1 1 2 3 x y z\n");
    // The file has a marker and a triangle but no point line, so it is refused before the model is
    // cleared.
    EXPECT_FALSE(M().ReadTot(Path("empty.tot").c_str()));
    EXPECT_EQ(M().PointCount(), 2);
}

TEST_F(TinFilesTest, PointsTextAddsNamedPoints) {
    // Takes index 0, so the points read start at 1 and show that this reader adds instead of
    // clearing.
    M().AddPoint(0, 0, 0);
    // A line needs a name and three numbers. P2 has a blank and surplus fields and is read; P3 and
    // the empty line are skipped; the last line counts although it has no line end.
    WriteText("pts.txt",
              "P1,10.5,20.25,3\n"
              "P2, 1,2,3,more,fields\n"
              "P3,1,2\n"
              "\n" +
              std::string(40, 'N') + ",1,1," + std::string(40, '5') + "\n"
              "last,7,8,9");
    ASSERT_TRUE(M().LoadPoints(Path("pts.txt").c_str()));
    ASSERT_EQ(M().PointCount(), 5);
    const CTinPoint* p = M().GetPointI(1);
    EXPECT_EQ(p->Name(), u"P1");
    EXPECT_EQ(p->x, 10.5);
    EXPECT_EQ(p->y, 20.25);
    EXPECT_EQ(p->z, 3.0);
    EXPECT_EQ(M().GetPointI(2)->x, 1.0);
    EXPECT_EQ(M().GetPointI(3)->Name(), std::u16string(31, u'N'));
    EXPECT_DOUBLE_EQ(M().GetPointI(3)->z, std::stod(std::string(31, '5')));
    EXPECT_EQ(M().GetPointI(4)->Name(), u"last");
    // The largest y is that of P1, so the extents were updated by the load.
    EXPECT_EQ(M().m_ymax, 20.25);

    WriteText("none.txt", "a,1\nb\n");
    // Neither line has the four fields, so nothing is read and the answer is false.
    EXPECT_FALSE(M().LoadPoints(Path("none.txt").c_str()));
    EXPECT_FALSE(M().LoadPoints(Path("missing.txt").c_str()));
    EXPECT_EQ(M().PointCount(), 5);

    // The names read lie in the model's text pages: a change of a read
    // point's texts, a copy of it and its deletion leave the others' names.
    CTinPoint* first = M().GetPointI(1);
    first->SetDescription(u"edited");
    EXPECT_EQ(first->Name(), u"P1");
    M().GetPointI(2)->SetName(u"renamed");
    CTinModel other;
    CTinPoint* copy = other.AddPoint(0, 0, 0);
    // The copy goes to another model and is read again after its source is deleted, so it must not
    // depend on the source's texts.
    copy->CopyFrom(*first);
    EXPECT_TRUE(M().DelPoint(first));
    EXPECT_EQ(copy->Name(), u"P1");
    EXPECT_EQ(copy->Description(), u"edited");
    // Deleting point 1 does not renumber the others: 2 and 3 still find the same points.
    EXPECT_EQ(M().GetPointI(2)->Name(), u"renamed");
    EXPECT_EQ(M().GetPointI(3)->Name(), std::u16string(31, u'N'));
}

TEST_F(TinFilesTest, DrawingFilesCarryTheModel) {
    // Hooks the terrain model into the drawing's stream; without it the drawing would be saved
    // without the model.
    RegisterTinSection();
    MakeGrid(M(), 3);
    DrDrawing d;
    d.Reset();
    // Called without a buffer it only answers the size needed; the second call fills the buffer
    // and must report the same size.
    const uint64_t size = d.GetNativeSize(nullptr, 0);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    ASSERT_EQ(d.GetNativeSize(bytes.data(), bytes.size()), size);
    // LoadMem is given the stream without its last 8 bytes.
    bytes.resize(static_cast<size_t>(size - 8));
    // The model is emptied, so the 16 points and 18 triangles of the 3 x 3 grid can only come from
    // the bytes.
    ResetTinModel();
    DrDrawing back;
    ASSERT_TRUE(back.LoadMem(bytes.data(), bytes.size()));
    EXPECT_EQ(M().PointCount(), 16);
    EXPECT_EQ(M().TrianCount(), 18);
    EXPECT_EQ(M().m_xmax, 3.0);
    // The hook is global, so it is taken out again to keep the model out of drawings that later
    // tests save or load.
    DatabaseHooks().terrainSection = nullptr;
}
