#pragma once
// The file selector: the current directory listed on the 80 x 25 text screen,
// chosen from with the cursor keys, the mouse or a typed name, while the
// graphics screen waits in extended memory or in the backdrop page.
#include <string>
#include <string_view>

inline constexpr char aborted_result[] = "ABORTED!!!!!";
constexpr int selector_max_entries = 132;  // 22 rows of 6
constexpr int selector_entries_per_row = 6;
constexpr int selector_field_width = 13;
constexpr std::size_t file_name_limit = 12;
constexpr std::size_t mask_limit = 5;

struct FileEntry {
    std::string name;        // the full host name, used to open the file
    std::string short_name;  // at most 12 characters, as listed
    bool directory = false;
};

// What the selector hands back. A file picked from the list keeps its full
// host name for opening and its listed name for display; a typed name is
// both at once, as typed (in upper case).
struct FileChoice {
    std::string name;
    std::string short_name;
    bool listed = false;
    bool aborted() const { return name == aborted_result; }
};

// Runs the selector; the choice, or one named "ABORTED!!!!!" after Esc.
FileChoice choose_file(std::string_view mask, std::string_view help, std::string_view title);
// The same, as the chosen name alone.
std::string select_file(std::string_view mask, std::string_view help, std::string_view title);

// The line typed at the "Filename: " prompt on row 25, in upper case.
std::string prompt_filename();
// The mask an answer to the extension prompt gives: "*." and at most three
// characters, in upper case; empty for an empty answer.
std::string extension_mask(std::string_view answer);
// The remembered mask of the editor state that a new extension replaces, by
// the selector's title; nullptr when none does.
std::string* remembered_mask(std::string_view title);

void hide_text_cursor();
void show_text_cursor();
