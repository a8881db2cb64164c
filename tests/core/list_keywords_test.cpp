// Linked lists and keyword tables.
#include <vector>

#include <gtest/gtest.h>

#include "core/keywords.h"
#include "core/list.h"
#include "tests/support/exit_trap.h"

namespace {

// Checks the linked list and the lookup of keywords in tables. The list tests build a list of
// pointers to local ints and use this helper to read the values back from head to tail. The
// keyword tests look words up and expect a fatal exit for an unknown one.
std::vector<int> values(list_node* list)
{
    std::vector<int> out;
    for (; list; list = list->next)
        out.push_back(*static_cast<int*>(list->data));
    return out;
}

TEST(lists, push_append_remove_free)
{
    int a = 1, b = 2, c = 3, d = 4;
    list_node* list;
    list_init(&list);
    EXPECT_EQ(list, nullptr);
    list_append(&list, &a);
    // EXPECT_EQ takes its arguments by reference, so list is compared after the push has changed
    // it, whichever argument is evaluated first.
    EXPECT_EQ(list_push(&list, &b), list);
    list_append(&list, &c);
    list_push(&list, &d);
    // The list grows as 1, then 2 1, then 2 1 3, then 4 2 1 3.
    EXPECT_EQ(values(list), (std::vector<int>{4, 2, 1, 3}));
    list_remove(&list, &a);
    list_remove(&list, &d);
    list_remove(&list, &a);  // absent: nothing
    EXPECT_EQ(values(list), (std::vector<int>{2, 3}));
    list_push(&list, &c);
    list_remove(&list, &c);  // the first one only
    // From 3 2 3, dropping the last match would leave 3 2, and dropping both would leave 2.
    EXPECT_EQ(values(list), (std::vector<int>{2, 3}));
    list_free(&list);
    EXPECT_EQ(list, nullptr);
}

TEST(keywords, tables_give_values_in_order)
{
    const struct {
        const enum_entry* table;
        const char* word;
        int value;
    } cases[] = {
        {Object_Message_Type, "HARM", 4},
        {Body_Anim_Message_Type, "SET_DEFAULT", 7},
        {Message_Target_Type, "MOVABLE", 10},
        {Path_Message_Type, "DIR_REVERSE", 5},
        {Light_Message_Type, "TARGET_INTENSITY_FRACTION", 1},
        {Counter_Message_Type, "XOR", 0},
        {Play_Type, "SECONDS", 2},
        {Driver_Message_Type, "ADD_INPUT", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(enum_lookup(c.table, c.word, "T"), c.value) << c.word;
}

TEST(keywords, unknown_words_are_fatal)
{
    EXPECT_FATAL(enum_lookup(Object_Message_Type, "enable", "Object_Message_Type"),
                 "ERROR: \"enable\" is not a valid Object_Message_Type");
    // A null word ends a table, so this one has no words at all.
    const enum_entry empty[] = {{nullptr, 0}};
    EXPECT_FATAL(enum_lookup(empty, "LOOP", "Loop_Type"), "ERROR: \"LOOP\" is not a valid Loop_Type");
}

}  // namespace
