/*
 * Holds the text that HELP prints, as constant arrays of HelpLine with one entry per screen row.
 * help_command walks the array it gets from help_topic: an entry with text alone has kNever as its
 * pause and is printed, while an entry with another PauseWhen ends the page on displays in its
 * height range and shows nothing on the rest. Rows are printed as they stand, so line breaks and
 * columns are laid out here by hand, the descriptions usually starting after 16 characters. The
 * views point at string literals, so a span handed out stays valid for the whole run.
 */
#pragma once
// The help texts: the summary and one topic per command. The command table
// gives each command its topic.

#include "command/help_line.h"

namespace vx::help_text {

// Despite the name it also stops on displays lower than 200 lines, since the test is lines <= 200.
inline constexpr PauseWhen kAt200 = PauseWhen::kAtMost200;

inline constexpr HelpLine kSummary[] = {
    {"The following commands are available :"},
    {"BATch        . . . .  to execute a batch command file"},
    {"BRIghten     . . . .  add n to each DN value"},
    {"BROwse       . . . .  to display multiple files"},
    {"CD           . . . .  change directory command"},
    {"COPy         . . . .  copy image to an internal buffer"},
    {"CURsor       . . . .  to move the cursor around"},
    {"DARken       . . . .  subtract n to each DN value"},
    {"DIR          . . . .  directory listing command"},
    {"DISplay      . . . .  to display the image"},
    {"ENHance name . . . .  filter the image"},
    {"ERAse        . . . .  to erase the display"},
    {"EXIt or QUIt . . . .  to exit from the program"},
    {"FILe         . . . .  to specify the name of the image"},
    {"HIStogram    . . . .  to display the histogram of the image"},
    {"", kAt200},
    {"LABel        . . . .  to show image label"},
    {"LOG          . . . .  to save commands to a text file"},
    {"MASk         . . . .  to mask off pixels in the image"},
    {"MENu         . . . .  to invoke menu list"},
    {"MERge        . . . .  to combine internal buffers"},
    {"NEGative     . . . .  to photo negative the image"},
    {"OVErlay      . . . .  to draw grid lines on image"},
    {"PALette      . . . .  to adjust the palette for the display"},
    {"PERspective  . . . .  to display a pseudo-3D plot of the image"},
    {"", PauseWhen::kOver200AtMost400},
    {"PLOt         . . . .  to display and plot spectral data"},
    {"PROfile      . . . .  to plot a profile of the image"},
    {"REFresh      . . . .  to refresh the image plane"},
    {"ROTate       . . . .  to rotate the image"},
    {"SAVe         . . . .  to save the image display to a file"},
    {"SET          . . . .  to set display options"},
    {"SLAnt        . . . .  displays the image slanted left/right"},
    {"", PauseWhen::kAtMost200OrOver400},
    {"STRetch      . . . .  to do a linear gray scale stretch"},
    {"SYStem       . . . .  to start a shell"},
    {"TEXt         . . . .  to place text on screen"},
    {"TYPe         . . . .  to show a text file"},
    {"WINdow       . . . .  to mark of a subimage on the display"},
    {" "},
    {"Only the capitalized letters are required for the command."},
    {"The commands take optional keywords and values."},
    {"   The syntax is: COMMAND  KEY1=VAL1  KEY2 VAL2  . . ."},
    {"Type 'HELP command' for help on a particular command."},
};

// The menu named here is the one choose_image_file opens: an empty name keeps the current image
// mask, and "*.IMG" becomes the new one.
inline constexpr HelpLine kFile[] = {
    {"FILe filename takes the following keywords:"},
    {" "},
    {"filename        name of the image file (required); without it, or with"},
    {"                a mask such as *.IMG, a menu of the files is shown"},
    {"NOMemory        do not keep an 8-bit image in memory"},
};

// Displays of up to 200 lines stop after 17 rows and show the last 5 on a second page; higher ones
// print all 22 in one run. The " " after the pause is a printed blank row, unlike the "" of the
// pause entry, which is never printed.
inline constexpr HelpLine kDisplay[] = {
    {"DISplay takes the following keywords:"},
    {" "},
    {"SUBsample n     show every n-th line and sample"},
    {"ZOOm n          enlarge each pixel n times"},
    {"CENter          center the image on the screen"},
    {"FIT             show the whole image centred, subsampled or zoomed"},
    {"AUToset n       set DN limits leaving n percent out (default 5)"},
    {"                of any image; SET DNLOW DNHIGH sets them by hand"},
    {"NL NS           number of lines and samples to display"},
    {"SL SS           starting line and sample of the image"},
    {"LEFT RIGHT n    move the last window n samples left or right"},
    {"UP DOWN n       move it n lines up or down (default a screen)"},
    {"DSL DSS         screen line and sample of the upper left corner"},
    {"FLIp            show the image upside down"},
    {"SOUrce          display the full resolution source of a browse image"},
    {"                (Venus radar mosaics, Viking mosaicked maps)"},
    {"NOPrompt        wait for a key after drawing"},
    {"", kAt200},
    {" "},
    {"In the window the mouse wheel at the prompt zooms about the"},
    {"pointer and a left-button drag pans; each is typed as the"},
    {"DISPLAY line (ZOOM or SUB, SL, SS) that does it, so LOG"},
    {"keeps it and a replayed log does it again."},
};

// The outer braces open the array and the inner ones its single HelpLine.
inline constexpr HelpLine kErase[] = {{"ERAse takes no parameters."}};

// Both pauses are upper limits, so a low display meets both: below 300 lines the pages hold 16, 4
// and 10 rows. From 300 to 399 lines, such as the 350 of EGA, only the second one stops, after 20
// rows. At exactly 400 lines neither does, although the same height still counts as the middle
// range in kSummary. The display names and sizes are plain text that nothing checks against the
// modes themselves, so a changed mode has to be edited here too.
inline constexpr HelpLine kSet[] = {
    {"SET takes the following keywords:"},
    {" "},
    {"DNLOw DNHIgh    DN limits for display; no parameters shows them"},
    {"BROwse fname    name of the browse command file"},
    {"SELect fname    name of the file of selected images"},
    {"PALette dir     directory of the palette files"},
    {"BUFfers dir     directory of the image buffer files"},
    {"NS = n          sets the number of samples/line for display"},
    {"SWAP            swaps bytes when reading the image (>8 bits)"},
    {"UNSWAP          resets SWAP, so bytes aren't swapped"},
    {"REFRESH ON      keep the screen in the refresh buffer"},
    {"REFRESH OFF     release the refresh buffer"},
    {"DELay ON        wait half a second after each batch line"},
    {"DELay OFF       run batch lines without waiting"},
    {"PROmpt ON       show each batch line as it runs"},
    {"PROmpt OFF      run batch lines without showing them"},
    {"", PauseWhen::kUnder300},
    {"DISplay vname   display type: each is a window of its size, or an"},
    {"                image kept in memory with --headless"},
    {"  CGA     640x200x2      EGA     640x350x16     EGA480  640x480x16"},
    {"  VGA320  320x200x256    VGA     640x480x16"},
    {"", PauseWhen::kUnder400},
    {"  ATI640  640x480x256    ATI800  800x600x256    ATI1024 1024x768x16"},
    {"  EVGA512 512x480x256    EVGA640 640x400x256"},
    {"  ORCHID  640x480x256    ORCHID800 800x600x256"},
    {"  ORCHID1024 1024x768x256"},
    {"  PARADISE 640x480x256   TRIDENT 640x480x256    PGA     640x480x256"},
    {"  EVGA800 800x600x16     BIOS    640x480x16     TEST    1024x768x256"},
    {"  VESA    1024x768x256   VESA800 800x600x256    VESA640 640x480x256"},
    {" Set the variable VANTIX before starting VANTIX to set the default"},
    {"EG: VANTIX=VGA vantix will start up in VGA mode."},
    {" Without VANTIX, or with a name not listed, VESA is used."},
};

// No entry carries a pause, so the nine rows print in one run at every height. The ZEL row says
// "the same" and leans on the ORR row above it, so the two have to stay together in this order.
inline constexpr HelpLine kHistogram[] = {
    {"HIStogram takes the following keywords:"},
    {" "},
    {"SUBsample n     count every n-th line and sample"},
    {"NL NS           number of lines and samples to count"},
    {"SL SS           starting line and sample"},
    {"CENter          count the part of the image on the screen"},
    {"ORR             take the histogram stored in an 800 x 800 Orrin image"},
    {"ZEL             the same for a 1204 x 1056 Zelmar image"},
    {"COL             colour the bars with their levels"},
};

// A 350-line display stops after 15 rows and shows the remaining 7 on a new page, while a 480-line
// one prints all 22 at once. The step of n/8 for the Ctrl-arrows means 32 colours with EDIT=256
// and 2 with EDIT=16. The palette and cycle numbers are typed values, so they have to follow any
// renumbering in the code that reads them.
inline constexpr HelpLine kPalette[] = {
    {"PALette takes the following keywords:"},
    {" "},
    {"EDIt = n        edit the palette with n colours:"},
    {"                4 6 or arrows: previous, next; Ctrl-arrows: by n/8"},
    {"                7 1 or Home End: first, last colour"},
    {"                8 2 or up, down arrows: brighter, darker"},
    {"                R G B: more red, green, blue;  r g b: less"},
    {"                X: reverse;  S s: rotate the colours up, down"},
    {"                mouse: move along; left, right button darker, brighter"},
    {"                '.', Enter or Esc: end"},
    {"PSeudo = n      PS = 0 to 10: 0 default, 1 gray scale, 2 IBM EGA,"},
    {"                3 Redorange, 4 Prism, 5 Topo, 6 Contour, 7 BGRY,"},
    {"                8 Glasses1, 9 Glasses2, 10 Perspective"},
    {"SAVe = file     save the palette to a file"},
    {"LOAd = file     load a palette file (a menu without a name)"},
    {"", PauseWhen::kOver200AtMost400},
    {"DISplay         draw the palette bar"},
    {"ERAse           erase the palette bar"},
    {"CYCle number    cycle the colours: 0 Blink, 1 Blink 4 times,"},
    {"                2 Rotate left, 3 Rotate right, 4 Rotate+random,"},
    {"                5 Random, 6 Double rotate, 7 Random swap"},
    {"FAST            cycle faster"},
    {"TIME n          stop cycling after n seconds"},
};

// The example shows two freedoms of the syntax. match_word compares only as many letters as the
// listed word has, so STRET passes for STR, and scan_keyword skips blanks and '=' alike, so HI=128
// and HI 128 give the same value.
inline constexpr HelpLine kStretch[] = {
    {"STRetch takes the following keywords:"},
    {" "},
    {"LOw n           display level shown as the darkest"},
    {"HIgh n          display level shown as the brightest"},
    {"                EG: STRET HI=128"},
};

// The last four rows are one sentence broken by hand. Each entry becomes one printed row, so a
// longer wording has to be broken again here.
inline constexpr HelpLine kCursor[] = {
    {"CURsor takes the following keywords:"},
    {" "},
    {"DSL n           screen line to start at"},
    {"DSS n           screen sample to start at"},
    {"Move the cursor with the mouse or the keypad;"},
    {"'-' and '+' change the step size;"},
    {"'.' or carriage return to end."},
    {"Then shows the image line and sample under the cross, the image's"},
    {"value there as stored (a DN, with its sign, or a real), and the"},
    {"physical value where the label scales it (FITS BSCALE and BZERO,"},
    {"SCALING_FACTOR and OFFSET)."},
};

// The two rows on moving and step size repeat those of kCursor word for word and should change
// together with them. The last row differs on purpose: here the end key selects a point, twice,
// instead of ending at once.
inline constexpr HelpLine kProfile[] = {
    {"PROfile takes no parameters."},
    {" "},
    {"Move the cursor with the mouse or the keypad;"},
    {"'-' and '+' change the step size;"},
    {"'.' or carriage return selects the first and then the second point."},
};

// The refresh buffer meant here is the one that REFRESH ON and OFF in kSet keep and release, and
// that REFRESH in kSave fills.
inline constexpr HelpLine kRefresh[] = {
    {"REFresh takes no parameters."},
    {" "},
    {"Redisplays the images from the refresh buffer and erases"},
    {"other graphics."},
};

// The default name is only quoted in this text; a new default in the command has to be copied here
// by hand.
inline constexpr HelpLine kBatch[] = {
    {"BATch takes the following keywords:"},
    {" "},
    {"filename        the batch command file to run (default BATCH.CMD)"},
};

// REFRESH is the odd row: it is the form that takes no file name, because the copy goes to the
// refresh buffer.
inline constexpr HelpLine kSave[] = {
    {"SAVe takes the following keywords:"},
    {" "},
    {"filename        file to write (GIF format when the extension is GIF,"},
    {"                an indexed PNG when the name ends in .PNG)"},
    {"REFRESH         copy the screen into the refresh buffer, write no file"},
    {"NL NS           number of lines and samples to save"},
    {"SL SS           starting screen line and sample"},
    {"BP              bits per pixel"},
};

// One text serves several commands: CD, DIR, TYPe and SYStem have their own rows in kSummary but
// no arrays of their own here. An edit made for one of them is therefore read by users of the
// others.
inline constexpr HelpLine kSystem[] = {
    {"The operating system commands take the following keywords:"},
    {" "},
    {"drive letter:   make the drive current, EG: A:"},
    {"CD path         change the directory"},
    {"DIR mask        list the files matching the mask"},
    {"TYPe filename   show a text file"},
    {"SYStem or >     start a shell; type 'exit' to return"},
    {"SYStem name     words after SYStem or > are ignored"},
};

// As in kBatch, the default name is a copy in plain text and has to follow the command.
inline constexpr HelpLine kMenu[] = {
    {"MENu takes the following keywords:"},
    {" "},
    {"filename        the menu file (default MENU.MNU)"},
};

// With no keywords to list, the usual heading and blank row are left out and the topic is a single
// row.
inline constexpr HelpLine kLabel[] = {{"LABel prints the label of the current KTL or FITS image."}};

// The quotes around the text are single ones. scan_keyword gives a meaning to double quotes only
// and would cut a single-quoted value at its first blank.
inline constexpr HelpLine kText[] = {
    {"TEXt takes the following keywords:"},
    {" "},
    {"LINe n          screen line of the text"},
    {"SAMple n        screen sample of the text"},
    {"TEXT 'text to type out on screen'"},
    {"NOPrompt        no instructions; without LINe and SAMple the cursor"},
    {"                still places the text"},
};

// MAXLAT and MAXLON are in capitals throughout because they part only at the fifth letter; a
// shorter form such as MAX would fit both.
inline constexpr HelpLine kOverlay[] = {
    {"OVErlay takes the following keywords:"},
    {" "},
    {"MAXLAT n        latitude at the top of the image"},
    {"MAXLON n        longitude at the left of the image"},
    {"LEGend          draw the legend"},
    {"DN n            level of the grid lines"},
};

// PAUse has a bare form and a form with a number. get_number reports kNoValue for "PAUSE" at the
// end of a line and also for "PAUSE ALL", where the next word is taken as the value but holds no
// digits; "PAUSE 5" gives 5 with kValue.
inline constexpr HelpLine kBrowse[] = {
    {"BROwse takes the following keywords:"},
    {" "},
    {"mask            the files to show, EG: *.IMG"},
    {"SIZE n          size of each picture"},
    {"SUB n           subsample factor"},
    {"AUToset         set the DN limits of each picture"},
    {"NOLabel         no file names under the pictures"},
    {"DNLow DNHigh    DN limits"},
    {"PAUse [n]       wait after each screen: n seconds, or for a key"},
    {"ALL             also the files of all subdirectories"},
    {"SELect          select pictures for the selection file"},
    {"FILe fname      browse the names or masks listed in a file"},
    {"BUFFERS         browse the image buffers A to Z"},
};

// Two names mean something else here than in other topics: ZOOm stands without the number it takes
// in kDisplay, and OVErlay is a keyword of PLOt, not the grid command of kOverlay.
inline constexpr HelpLine kPlot[] = {
    {"PLOt takes the following keywords:"},
    {" "},
    {"LIN n           image line to plot"},
    {"SYMbol x        plot symbol"},
    {"ZOOm            enlarge the plot"},
    {"OVErlay         draw over the last plot"},
    {"CENter          accepted; changes nothing in the plot"},
    {"MAX n           top of the vertical scale"},
    {"MIN n           bottom of the vertical scale"},
    {"COLor n         level of the plot"},
};

// kSummary has no row for SERial, so its list does not lead a user to this topic. The last row
// quotes the reply of the command and has to change when the reply does.
inline constexpr HelpLine kSerial[] = {
    {"SERial takes the following keywords:"},
    {" "},
    {"INIt            initialise the port"},
    {"COM n           port number"},
    {"BAUd n          speed"},
    {"COMmand 'string' text to send"},
    {"No serial port is driven here: SERial answers Not implemented yet."},
};

// Like SERial, PRInt is absent from kSummary, and its last row quotes the command's reply.
inline constexpr HelpLine kPrint[] = {
    {"PRInt takes the following keywords:"},
    {" "},
    {"TEK4693         Tektronix 4693DX driver"},
    {"No printer is driven here: PRInt answers Not implemented yet."},
};

inline constexpr HelpLine kNegative[] = {{"NEGative takes no parameters."}};

// The two defaults are 10 % of the number of levels, rounded: 1.6 becomes 2 for 16 colours and
// 25.6 becomes 26 for 256. The n row stands for a bare number after the command, as in BRI 20, not
// for a keyword called N.
inline constexpr HelpLine kBrighten[] = {
    {"BRIghten and DARken take the following keywords:"},
    {" "},
    {"n               amount to add or subtract, default 10 % of the range:"},
    {"                2 for a 16-colour display, 26 for a 256-colour display"},
    {"SCReen          work on the whole screen"},
};

// At 14 rows this is the longest topic without a pause. Together with the blank row that
// help_command adds at the end it makes 15, as many as kSummary prints on a 200-line display
// before its first stop, so further rows may call for a pause entry.
inline constexpr HelpLine kEnhance[] = {
    {"ENHance takes the following keywords:"},
    {" "},
    {"TORvek          Torvek filter"},
    {"CONvolution n   convolution filter n"},
    {"EDGe n          edge enhancement n"},
    {"LOG n           logarithmic stretch n"},
    {"MEAn n          mean filter n"},
    {"MEDian          median filter"},
    {"POWer n         power stretch n"},
    {"STAir n         stair step n"},
    {"SMEar           smear filter"},
    {"UNSharp         unsharp mask"},
    {"SORt            sort the palette by colour and brightness"},
    {"SCReen          work on the whole screen"},
};

// Two entries share a source line in places, but each inner pair of braces is still a row of its
// own, so five rows are printed.
inline constexpr HelpLine kSlant[] = {
    {"SLAnt takes the following keywords:"},      {" "},
    {"LEFt            slant to the left"},        {"RIGht           slant to the right (default)"},
    {"SCReen          work on the whole screen"},
};

// OFF and CLOse are two words for one action, so their descriptions should stay alike.
inline constexpr HelpLine kLog[] = {
    {"LOG takes the following keywords:"},
    {" "},
    {"ON              start the log in VANTIX.LOG"},
    {"OPEn name       start the log in the named file"},
    {"OFF             stop the log"},
    {"CLOse           stop the log"},
};

// SCR chooses where the values come from, whereas SCReen in kEnhance, kMask and kRotate widens the
// area worked on.
inline constexpr HelpLine kPerspective[] = {
    {"PERspective takes the following keywords:"},
    {" "},
    {"SL n            starting line"},
    {"MIN n MAX n     value range of every curve (default each line's own)"},
    {"SCR             take the levels shown on the screen, not the image"},
};

// Descriptions start after 31 characters instead of 16, because the longest form, "COPy source TO
// buffer [FILE]", already takes 28.
inline constexpr HelpLine kCopy[] = {
    {"COPy takes the following keywords:"},
    {" "},
    {"A through Z     the buffer names"},
    {"COPy buffer [FILE]             copy the image into a buffer"},
    {"COPy source TO buffer [FILE]   copy one buffer into another"},
};

// The WITH form fills its row, so its description stands alone on the next one, set in by 31
// blanks to line up with the row for a single buffer.
inline constexpr HelpLine kMerge[] = {
    {"MERge takes the following keywords:"},
    {" "},
    {"MERGE buffer                   show a buffer over the image"},
    {"MERge source1 [scale1] WITH source2 [scale2] [TO buffer] [FILE]"},
    {"                               combine two buffers"},
};

// The note that LO goes first settles overlapping limits: with LO 100 and HI 50, a level of 75
// meets both conditions.
inline constexpr HelpLine kMask[] = {
    {"MASk takes the following keywords:"},
    {" "},
    {"LO n            replace the levels at or below n"},
    {"HI n            replace the levels at or above n (LO goes first)"},
    {"WITh n          the new level: default 0 with LO, the brightest with HI"},
    {"SCReen          work on the whole screen"},
};

// L1 with S1 and L2 with S2 name two opposite corners, so the last row applies to both pairs and
// not just to S1 S2 above it.
inline constexpr HelpLine kWindow[] = {
    {"WINdow takes the following keywords:"},
    {" "},
    {"CANcel          work on the whole picture of the last DISPLAY again"},
    {"L1 L2           first and last screen line"},
    {"S1 S2           first and last screen sample"},
    {"                without L1 or L2, that corner is placed with the cursor"},
};

// The angle is a bare number, as in ROT 45, so its row has no keyword.
inline constexpr HelpLine kRotate[] = {
    {"ROTate takes the following keywords:"},
    {" "},
    {"n               the angle in degrees"},
    {"SCReen          work on the whole screen"},
    {"CLIp            keep the rotated image within the original area"},
    {"NOFill          leave the uncovered area as it was"},
};

}  // namespace vx::help_text
