/*
 * Checks the dry-run listing of a planned split in two forms: a tab-separated table with one row
 * per piece plus note lines, and a JSON document that gathers several inputs. Both tests start
 * from the same two-piece split of a 44100 Hz input cut at 61.5 s. The second test then marks
 * pieces and checks that each mark shows up in both forms.
 */
#include "cli/pieces/DryRunListing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using snipora::ListedSplit;
using snipora::Piece;

namespace {

// 1:02:03.004 and 43/44 of a millisecond: times are rounded down.
constexpr snipora::AudioLength Audio{164184520, 44100};

// A cut at 61500 ms on 44100 Hz audio lands on sample 61.5 × 44100 = 2712150, which the JSON gives
// as EndSample of piece 1 and StartSample of piece 2.
ListedSplit TwoPieces() {
    std::vector<Piece> pieces(2);
    pieces[0].end = snipora::CutPoint{61500, false};
    pieces[0].tags.title = "One \"1\"";
    pieces[1].start = snipora::CutPoint{61500, false};
    // The six texts line up with Title, Performer, Songwriter, Album, Date and Genre. The empty
    // ones are left out of the text Tags column and become null in the JSON.
    pieces[1].tags = {"Two", "Band", "", "Album", "", ""};
    // The second name holds a lone 0xFF byte. The text listing passes it through as it is, while
    // the JSON puts a three-byte sequence in its place.
    return {"in/set.mp3", Audio, pieces, {"/out/01.mp3", "/out/02 \xFF.mp3"}, {}, {}, {}, {}};
}

// Scripts read these listings: the columns, keys and null for a text not given are fixed.
TEST(DryRunListing, ListsNumberStartEndLengthNameAndTags) {
    // Piece 2 runs 164184520 - 2712150 = 161472370 samples, which is 3661.50499 s, so its length
    // is shown rounded down as 1:01:01.504.
    EXPECT_EQ(snipora::SplitToText(TwoPieces()),
              "Piece\tStart\tEnd\tLength\tName\tTags\tNotes\n"
              "1\t0:00:00.000\t0:01:01.500\t0:01:01.500\t/out/01.mp3\tTitle=One \"1\"\t\n"
              "2\t0:01:01.500\t1:02:03.004\t1:01:01.504\t/out/02 \xFF.mp3\t"
              "Title=Two; Performer=Band; Album=Album\t\n");
    EXPECT_EQ(snipora::SplitsToJson({TwoPieces()}),
              "{\"inputs\": [{\"input\": \"in/set.mp3\", \"SampleRate\": 44100, \"Pieces\": ["
              "{\"Number\": 1, \"Start\": \"0:00:00.000\", \"End\": \"0:01:01.500\", "
              "\"Length\": \"0:01:01.500\", \"StartSample\": 0, \"EndSample\": 2712150, "
              "\"Samples\": 2712150, \"Name\": \"/out/01.mp3\", \"Tags\": {\"Title\": "
              "\"One \\\"1\\\"\", \"Performer\": null, \"Songwriter\": null, \"Album\": null, "
              "\"Date\": null, \"Genre\": null}, \"exists\": false, \"no_whole_frame\": false}, "
              "{\"Number\": 2, \"Start\": \"0:01:01.500\", \"End\": \"1:02:03.004\", "
              "\"Length\": \"1:01:01.504\", \"StartSample\": 2712150, \"EndSample\": 164184520, "
              "\"Samples\": 161472370, \"Name\": \"/out/02 \xEF\xBF\xBD.mp3\", \"Tags\": "
              "{\"Title\": \"Two\", \"Performer\": \"Band\", \"Songwriter\": null, \"Album\": "
              "\"Album\", \"Date\": null, \"Genre\": null}, \"exists\": false, "
              "\"no_whole_frame\": false}], \"snap\": []}]}\n");
}

TEST(DryRunListing, MarksWhatTheRealRunWouldRefuseAndShowsTheFramesTimes) {
    ListedSplit split = TwoPieces();
    split.taken = {false, true};
    split.noWholeFrame = {true, false};
    // In the text row the frame span takes the place of the cut times: 2712768 / 44100 = 61.5140 s
    // gives start 0:01:01.514 and length 1:01:01.490.
    split.frames = {std::nullopt, snipora::ListedSpan{2712768, 164184520}};
    // The snap entry's piece index 1 is printed as piece 2, and 2700000 samples is 61.2245 s,
    // shown as 0:01:01.224.
    split.snapped = {{1, 2700000, 2712150}};
    const std::string text = snipora::SplitToText(split);
    EXPECT_NE(text.find("boundary before piece 2: 0:01:01.224 -> 0:01:01.500\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\tholds no whole frame: refused\n"), std::string::npos) << text;
    EXPECT_NE(text.find("2\t0:01:01.514\t1:02:03.004\t1:01:01.490\t/out/02 \xFF.mp3\t"
                        "Title=Two; Performer=Band; Album=Album\texists: needs --replace\n"),
              std::string::npos)
        << text;

    // A second split with another input checks that the JSON lists each input as its own object,
    // placed after the first.
    ListedSplit second = TwoPieces();
    second.input = "other.mp3";
    const std::string json = snipora::SplitsToJson({split, second});
    for (const char* expected :
         {"\"exists\": true", "\"no_whole_frame\": true",
          "\"frame_start\": \"0:01:01.514\", \"frame_end\": \"1:02:03.004\", "
          "\"frame_start_sample\": 2712768, \"frame_end_sample\": 164184520",
          "\"snap\": [{\"piece\": 2, \"from\": \"0:01:01.224\", \"to\": \"0:01:01.500\", "
          "\"from_sample\": 2700000, \"to_sample\": 2712150, \"moved\": true}]",
          "}, {\"input\": \"other.mp3\", \"SampleRate\": 44100"})
        EXPECT_NE(json.find(expected), std::string::npos) << expected << "\n" << json;
    EXPECT_EQ(json.find("{\"inputs\": ["), 0u);
}

} // namespace
