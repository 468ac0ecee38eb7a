// The help pages' texts, as the users know them (spelling included).
#include "inflarea/InflAreaHelp.h"

#include "tools/InfoDialog.h"

namespace {

constexpr InflAreaHelpTopic kTopics[] = {
    {"Influence Area Calculation",
     "Select Appropriate Input Option.\n"
     "Edit or paste data in input Table or import from DXF file. \n"
     "It is also possible to insert Image file. \n"
     ".pdf, or .png or .jpg or .bmp files are supported \n"
     "Please draw Nodes, Lines and Closed polygon as Boudary."},
    {"Input Data As Table",
     "Edit Data in Input Table or Select Data in Excel File and copy to Clipboard.\n"
     "Double click in first cell in input table. \n"},
    {"Input Data From DXF File",
     "Preapare a DXF file with three layes named \"NODES\", \"LINES\" and \"BOUNDARY\". \n"
     "Include input Nodes, Lines and Boundary in that DXF file. \n"
     "Open that DXF file by clicking the \"DXF\" button"},
    {"Input Data on Image",
     "Open the Image file (.pdf, .png, .jpeg, .bmp) by clicking the \"Image\" button\n"
     "Draw the Nodes, Lines and the Boundary as single closed polygon . \n"
     "Calibrate the Image for appropriate scale \n"
     "Input the distantance in Edit Box, Click the \"Calibrate To\" button \n"
     "Click two points corresponding the distance in the Edit Box.\n"},
};

}  // namespace

const InflAreaHelpTopic* FindInfluenceAreaHelp(int topic) {
    return topic >= 20 && topic <= 23 ? &kTopics[topic - 20] : nullptr;
}

int ShowInfluenceAreaHelp(int topic) {
    if (const InflAreaHelpTopic* t = FindInfluenceAreaHelp(topic))
        BuildInfoDialogPage(t->title, t->body, kInflAreaHelpNote);
    return 1;
}
