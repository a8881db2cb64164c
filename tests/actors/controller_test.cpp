// The controller type table and controller_create's three forms.
#include <cstring>

#include <gtest/gtest.h>

#include "actors/controller.h"
#include "core/memory.h"
#include "core/oat.h"
#include "tests/actors/actors_fixture.h"
#include "tests/support/exit_trap.h"

namespace {

// Checks a controller of type NULL, which has no functions at all, and then frees it, so the
// caller must not use it again. A null pointer ends the helper before it is read.
void expect_empty(controller* c)
{
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->destroy, nullptr);
    EXPECT_EQ(c->tick, nullptr);
    EXPECT_EQ(c->message, nullptr);
    mem_free(c);
}

class controller_table : public actors_test {};

TEST_F(controller_table, holds_the_22_types_in_their_order)
{
    const char* names[] = {
        "NULL",   "FROG",  "FISH",  "SPIDER", "BUBBLE",    "PLATFORM",      "CATAPULT", "PLAYER_RELATIVE",
        "SKULL",  "SHARK", "LEGS",  "DEMO",   "DEMO2",     "TARGETED_LAND", "BAT",      "DAGGER",
        "BULLET", "RAT",   "COBRA", "BAT2",   "FIRE_BALL", "LAND"};
    // The sizes are compared first because the loop indexes names by CONTROLLER_TYPE_COUNT; a
    // longer table would read past the end of the list.
    ASSERT_EQ(std::size(names), size_t(CONTROLLER_TYPE_COUNT));
    for (int i = 0; i < CONTROLLER_TYPE_COUNT; ++i) {
        EXPECT_STREQ(controller_type_table[i].name, names[i]) << i;
        // Even the NULL type needs a create function, since it too yields a controller.
        EXPECT_NE(controller_type_table[i].create, nullptr) << i;
    }
}

TEST_F(controller_table, absent_string_and_record_forms_find_the_type)
{
    const char* forms[] = {
        "ID ROCK",                          // absent: NULL
        "CONTROLLER_TYPE NULL",             // the type's parameters are the object's
        "CONTROLLER_TYPE {\nTYPE NULL\n}",  // a record with its TYPE
    };
    for (const char* form : forms) {
        SCOPED_TRACE(form);
        oat_scope* scope = scope_from_lines(form);
        // The controller is freed inside expect_empty(), before the scope it was made from is
        // released.
        expect_empty(controller_create(scope));
        scope_release(scope);
    }
}

TEST_F(controller_table, bad_values_and_unknown_names_are_fatal)
{
    struct fatal_case {
        const char* lines;
        const char* message;
    } cases[] = {
        {"CONTROLLER_TYPE 5", "ERROR: bad CONTROLLER_TYPE value\nfile ATEST.OAT line 1"},
        {"# a creature\nCONTROLLER_TYPE 1 2 3",
         "ERROR: bad CONTROLLER_TYPE value\nfile ATEST.OAT line 2"},
        {"CONTROLLER_TYPE GOBLIN",
         "ERROR: CONTROLLER_TYPE \"GOBLIN\" not found\nfile ATEST.OAT line 1"},
        {"CONTROLLER_TYPE GOB\x1b[2JLIN",
         "ERROR: CONTROLLER_TYPE \"GOB\\x1b[2JLIN\" not found\nfile ATEST.OAT line 1"},
    };
    for (const fatal_case& c : cases) {
        SCOPED_TRACE(c.lines);
        oat_scope* scope = scope_from_lines(c.lines);
        // run_to_exit() catches the fatal exit and hands back its code and message, so the test
        // goes on and can release the scope itself.
        trapped_exit e = run_to_exit([&] { controller_create(scope); });
        EXPECT_EQ(e.code, 1);
        EXPECT_EQ(e.message, c.message);
        scope_release(scope);
    }
}

TEST_F(controller_table, a_record_without_type_is_fatal)
{
    // The record has a field but no TYPE, so there is no name to look up. The message is only
    // required to mention TYPE, not to match word for word.
    oat_scope* scope = scope_from_lines("CONTROLLER_TYPE {\nSPEED 2\n}");
    trapped_exit e = run_to_exit([&] { controller_create(scope); });
    EXPECT_EQ(e.code, 1);
    EXPECT_NE(e.message.find("TYPE"), std::string::npos) << e.message;
    scope_release(scope);
}

}  // namespace
