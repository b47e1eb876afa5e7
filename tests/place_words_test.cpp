// Where a question points at a piece, an angle or a painted figure, the voice
// says its place after the question, in words that give no answer away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "answers/answer_walk.hpp"
#include "program/scripted_run.hpp"
#include "screen/cp437.hpp"
#include "voice/pronunciation.hpp"

namespace pelixar {
namespace {

std::string said_at(const std::string& keys)
{
    const std::vector<std::string> said =
        run_script(keys_from_bytes(keys), {},
                   {.author_line = std::nullopt, .utterances = Utterances::kept, .exercise = std::nullopt})
            .utterances;
    return said.empty() ? std::string() : said.back();
}

// The words after the question's "?", where the voice says the place.
std::string place_in(const std::string& said)
{
    const std::size_t mark = said.rfind("? ");
    return mark == std::string::npos ? std::string() : said.substr(mark + 2);
}

std::vector<std::string> words_of(std::string text)
{
    std::replace(text.begin(), text.end(), ',', ' ');
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        std::transform(word.begin(), word.end(), word.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        words.push_back(word);
    }
    return words;
}

bool has_word(const std::vector<std::string>& words, const std::string& word)
{
    return std::find(words.begin(), words.end(), word) != words.end();
}

// Figure names, kinds of angle and measures, in every form the exercises
// accept or say them.
const std::vector<std::string> giveaways = {
    "triangolo", "quadrato", "romboide", "trapezio", "tri", "qu", "trap", "ro", "retto",
    "acuto",     "ottuso",   "gradi",    "erre",     "o",   "90", "45",   "135"};

TEST(PlaceWords, EveryQuestionThatPointsAtThePictureSaysWhereWithoutItsAnswer)
{
    const AnswerWalk walk = walk_answers();
    ASSERT_EQ(walk.error, "");
    std::vector<std::string> pieces_heard;
    std::vector<std::string> angles_heard;
    std::vector<std::string> painted_heard;
    for (const WalkedExercise& exercise : walk.exercises) {
        for (const WalkedQuestion& question : exercise.questions) {
            const std::string place = place_in(said_at(question.keys));
            const std::vector<std::string> words = words_of(place);
            for (const std::string& answer : question.answers) {
                std::vector<std::string> answer_words = words_of(spoken_exactly(answer));
                const std::vector<std::string> as_typed = words_of(cp437_to_utf8(answer));
                answer_words.insert(answer_words.end(), as_typed.begin(), as_typed.end());
                for (const std::string& word : answer_words) {
                    // The piece's own number stands in the question as well.
                    const bool piece_number = place.starts_with("il pezzo " + word + ",");
                    EXPECT_TRUE(piece_number || !has_word(words, word))
                        << question.question << ": " << place << " says " << word;
                }
            }
            for (const std::string& word : giveaways) {
                if (exercise.number != 5 && word == "o") {
                    continue;  // only the angles take a letter for an answer
                }
                if (exercise.number == 5 && word == "quadrato") {
                    continue;  // the big square an angle's corner belongs to, where no figure is asked
                }
                EXPECT_FALSE(has_word(words, word)) << question.question << ": " << place;
            }
            if (place.starts_with("il pezzo")) {
                pieces_heard.push_back(place);
            } else if (place.starts_with("angolo")) {
                angles_heard.push_back(place);
            } else if (place.starts_with("la figura colorata")) {
                painted_heard.push_back(place);
            }
        }
    }
    // The pieces of exercises 1 to 4, both kinds of question of each of the
    // 22 angles, the twelve painted figures.
    EXPECT_GE(pieces_heard.size(), 7U * 2);
    EXPECT_EQ(angles_heard.size(), 22U * 2);
    EXPECT_EQ(painted_heard.size(), 12U);
}

// Each piece by its own cells, as exercise 1 numbers them.
TEST(PlaceWords, EachPieceOfTheFirstPassIsPlacedByItsOwnCells)
{
    const std::vector<std::string> places = {"il pezzo 1, a sinistra", "il pezzo 2, in basso a sinistra",
                                             "il pezzo 3, in basso",   "il pezzo 4, a destra",
                                             "il pezzo 5, in alto",    "il pezzo 6, in basso a destra",
                                             "il pezzo 7, al centro"};
    const char* const names[] = {"t", "t", "q", "r", "t", "t", "t"};
    std::string keys = "\n1\nn\n\n\n\n\n\n\n";
    for (std::size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(place_in(said_at(keys)), places[i]);
        keys += std::string(names[i]) + "\n\n";
    }
}

TEST(PlaceWords, AnAngleIsPlacedByTheCornerOfTheSquareAndTheWayItOpens)
{
    // The tenth angle, at the square's bottom left corner.
    std::string keys = "\n5\nn\n";
    const char* const kinds[] = {"R", "R", "R", "R", "R", "A", "A", "R", "R"};
    const char* const measures[] = {"90", "90", "90", "90", "90", "45", "45", "90", "90"};
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        keys += std::string(kinds[i]) + "\n" + measures[i] + "\xF8\n";
    }
    EXPECT_EQ(place_in(said_at(keys)), "angolo inferiore sinistro del quadrato, aperto verso destra");
}

}  // namespace
}  // namespace pelixar
