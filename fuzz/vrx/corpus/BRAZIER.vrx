objectbegin bowl 0 0.25 0 0.75 FuseSource
vertex -0.5 0 -0.5 uv 0 0.125
vertex -0.5 0 0 uv 0 0
vertex -0.5 0.25 0 uv 0.0625 0
vertex -0.5 0.25 -0.5 uv 0.0625 0.125
vertex -0.5 0 0.5 uv 0 -0.125
vertex -0.5 0.25 0.5 uv 0.0625 -0.125
vertex -0.5 0.5 0 uv 0.125 0
vertex -0.5 0.5 -0.5 uv 0.125 0.125
vertex -0.5 0.5 0.5 uv 0.125 -0.125
vertex 0.5 0 -0.5 uv 0 -0.125
vertex 0.5 0.25 -0.5 uv 0.0625 -0.125
vertex 0.5 0.25 0 uv 0.0625 0
vertex 0.5 0 0 uv 0 0
vertex 0.5 0.25 0.5 uv 0.0625 0.125
vertex 0.5 0 0.5 uv 0 0.125
vertex 0.5 0.5 -0.5 uv 0.125 -0.125
vertex 0.5 0.5 0 uv 0.125 0
vertex 0.5 0.5 0.5 uv 0.125 0.125
vertex -0.5 0 -0.5 uv -0.125 -0.125
vertex 0 0 -0.5 uv 0 -0.125
vertex 0 0 0 uv 0 0
vertex -0.5 0 0 uv -0.125 0
vertex 0.5 0 -0.5 uv 0.125 -0.125
vertex 0.5 0 0 uv 0.125 0
vertex 0 0 0.5 uv 0 0.125
vertex -0.5 0 0.5 uv -0.125 0.125
vertex 0.5 0 0.5 uv 0.125 0.125
vertex -0.5 0.5 -0.5 uv -0.125 0.125
vertex -0.5 0.5 0 uv -0.125 0
vertex 0 0.5 0 uv 0 0
vertex 0 0.5 -0.5 uv 0 0.125
vertex 0.5 0.5 -0.5 uv 0.125 0.125
vertex -0.5 0.5 0.5 uv -0.125 -0.125
vertex 0 0.5 0.5 uv 0 -0.125
vertex 0.5 0.5 0.5 uv 0.125 -0.125
vertex -0.5 0 -0.5 uv -0.125 -0
vertex -0.5 0.25 -0.5 uv -0.125 -0.0625
vertex 0 0.25 -0.5 uv 0 -0.0625
vertex 0 0 -0.5 uv 0 0
vertex -0.5 0.5 -0.5 uv -0.125 -0.125
vertex 0 0.5 -0.5 uv 0 -0.125
vertex 0.5 0.25 -0.5 uv 0.125 -0.0625
vertex 0.5 0 -0.5 uv 0.125 0
vertex -0.5 0 0.5 uv -0.125 0
vertex 0 0 0.5 uv 0 0
vertex 0 0.25 0.5 uv 0 0.0625
vertex -0.5 0.25 0.5 uv -0.125 0.0625
vertex 0 0.5 0.5 uv 0 0.125
vertex -0.5 0.5 0.5 uv -0.125 0.125
vertex 0.5 0 0.5 uv 0.125 0
vertex 0.5 0.25 0.5 uv 0.125 0.0625
surface 0.25 0.75 0
opacity 1
color 0.449999988 0.300000012 0.200000003
lightsampling VERTEX
triangle 1 2 3 2
triangle 1 3 4 3
triangle 2 5 6 4
triangle 2 6 3 5
triangle 4 3 7 6
triangle 4 7 8 7
triangle 3 6 9 8
triangle 3 9 7 0
triangle 10 11 12 10
triangle 10 12 13 11
triangle 13 12 14 12
triangle 13 14 15 13
triangle 11 16 17 14
triangle 11 17 12 15
triangle 12 17 18 16
triangle 12 18 14 0
triangle 19 20 21 18
triangle 19 21 22 19
triangle 20 23 24 20
triangle 20 24 21 21
triangle 22 21 25 22
triangle 22 25 26 23
triangle 21 24 27 24
triangle 21 27 25 0
triangle 28 29 30 26
triangle 28 30 31 27
triangle 31 30 17 28
triangle 31 17 32 29
triangle 29 33 34 30
triangle 29 34 30 31
triangle 30 34 35 32
triangle 30 35 17 0
triangle 36 37 38 34
triangle 36 38 39 35
triangle 37 40 41 36
triangle 37 41 38 37
triangle 39 38 42 38
triangle 39 42 43 39
triangle 38 41 16 40
triangle 38 16 42 0
triangle 44 45 46 42
triangle 44 46 47 43
triangle 47 46 48 44
triangle 47 48 49 45
triangle 45 50 51 46
triangle 45 51 46 47
triangle 46 51 18 48
triangle 46 18 48 0
plane -1 0 0 -0.5 0 -0.5 0 2 0 1 root
plane 1 0 0 0.5 0 -0.5 0 3 0 9
plane 0 -1 0 -0.5 0 -0.5 0 4 0 17
plane 0 1 0 -0.5 0.5 -0.5 0 5 0 25
plane 0 0 -1 -0.5 0 -0.5 0 6 0 33
plane 0 0 1 -0.5 0 0.5 0 0 0 41
objectend
clumpbegin
transformbegin
transform 1 0 0 0 1 0 0 0 1 0 0 0
clumpbegin
object bowl
clumpend
transformend
clumpend
modelend
