// Sound definitions read from attributes, and the starting of a list of
// sounds, as every class that makes a noise uses them.
#pragma once

struct oat_scope;
struct sound_list;

// The sound named by the key, with the flags of the LOOP, SOUND_TRIGGER,
// SOUND_AUTODISABLE, SOUND_OVERRIDE and SOUND_NON_SOURCED keys that are
// present replacing the default ones. -1 when sound is off or the name
// is "NULL".
int sound_from_attributes(oat_scope* scope, const char* key, int default_flags);
// sound_from_attributes of the nested record under the key, with its key
// SOUND; -1 when the scope has no such key.
int sound_from_record(oat_scope* scope, const char* key, int default_flags);
// Plays every sound of the list after its start delay; with skip_busy a
// sound that plays or waits to start is left alone.
void sound_list_start(sound_list* list, int skip_busy);
