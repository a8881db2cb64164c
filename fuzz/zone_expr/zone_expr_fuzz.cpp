// Zone expressions inside an attribute file: the input is FUZZ.OAT, whose
// ZONE field is parsed as an expression and as a single solid, placed and
// tested.
#include "core/oat.h"
#include "fuzz/support/fuzz_support.h"
#include "world/zones/zone_expr.h"
#include "world/zones/zone_shape.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    fuzz_archive({{"FUZZ.OAT", fuzz_bytes(data, size)}});
    oat_scope scope;
    oat_init(&scope);
    fuzz_trapped([&] {
        oat_load(&scope, "FUZZ");
        zone_expression* tree = zone_expr_parse(oat_need_value(&scope, "ZONE"));
        mat34 placement = mat34_identity;
        mat34_translate(placement, {1, 2, 3});
        zone_expr_bake(tree, placement);
        zone_expr_place(tree, mat34_identity);
        vec3 reference;
        zone_expr_ref_point(tree, &reference);
        for (const vec3& p : {vec3{0, 0, 0}, vec3{1, 2, 3}, reference})
            zone_expr_contains(tree, p);
        zone_expr_free(tree);
        zone_shape solid;
        zone_parse(&solid, oat_need_value(&scope, "ZONE"));
        vec3 lo, hi;
        zone_box_bounds(&solid, &lo, &hi);
    });
    oat_free(&scope);
    fuzz_archive_close();
    return 0;
}
