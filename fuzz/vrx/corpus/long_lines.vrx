# cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
objectbegin crate 0 0 0 0.866025388 # nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
vertex -0.5 -0.5 -0.5 uv 0 0
vertex -0.5 0.5 -0.5 uv 1 0
vertex -0.5 0.5 0.5 uv 1 1
vertex -0.5 -0.5 0.5 uv 0 1
vertex 0.5 -0.5 -0.5 uv 0 0
vertex 0.5 0.5 -0.5 uv 1 0
vertex 0.5 0.5 0.5 uv 1 1
vertex 0.5 -0.5 0.5 uv 0 1
vertex -0.5 -0.5 -0.5 uv 0 0
vertex -0.5 -0.5 0.5 uv 1 0
vertex 0.5 -0.5 0.5 uv 1 1
vertex 0.5 -0.5 -0.5 uv 0 1
vertex -0.5 0.5 -0.5 uv 0 0
vertex -0.5 0.5 0.5 uv 1 0
vertex 0.5 0.5 0.5 uv 1 1
vertex 0.5 0.5 -0.5 uv 0 1
vertex -0.5 -0.5 -0.5 uv 0 0
vertex 0.5 -0.5 -0.5 uv 1 0
vertex 0.5 0.5 -0.5 uv 1 1
vertex -0.5 0.5 -0.5 uv 0 1
vertex -0.5 -0.5 0.5 uv 0 0
vertex 0.5 -0.5 0.5 uv 1 0
vertex 0.5 0.5 0.5 uv 1 1
vertex -0.5 0.5 0.5 uv 0 1
surface 0.300000012 0.699999988 0
opacity 1
texture CRATE
lightsampling FACET
triangle 1 3 2 2
triangle 1 4 3 0
triangle 5 6 7 4
triangle 5 7 8 0
triangle 9 11 10 6
triangle 9 12 11 0
triangle 13 14 15 8
triangle 13 15 16 0
triangle 17 19 18 10
triangle 17 20 19 0
triangle 21 22 23 12
triangle 21 23 24 0
plane -1 0 0 -0.5 -0.5 -0.5 0 2 0 1 root
plane 1 0 0 0.5 -0.5 -0.5 0 3 0 3
plane 0 -1 0 -0.5 -0.5 -0.5 0 4 0 5
plane 0 1 0 -0.5 0.5 -0.5 0 5 0 7
plane 0 0 -1 -0.5 -0.5 -0.5 0 6 0 9
plane 0 0 1 -0.5 -0.5 0.5 0 0 0 11
objectend
clumpbegin
transformbegin
transform 1 0 0 0 1 0 0 0 1 0 0 0
clumpbegin
object crate
clumpend
transformend
clumpend
modelend
